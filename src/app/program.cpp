// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.hpp"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include "app/form1_settings.hpp"
#include "app/office/office_settings.hpp"

namespace quillet {
namespace {

// The window's font, DejaVu Sans, where the system lacks it (Windows): the Windows package
// brings it in fonts/ beside the program. Without it Qt falls back to the system's choice,
// a serif font under Wine.
void AddBundledFonts() {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/");
    for (const QString& file :
         {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")}) {
        if (QFile::exists(folder + file)) QFontDatabase::addApplicationFont(folder + file);
    }
}

// Runs before the window exists, so the window takes the application's icon, font and texts:
// those of the language chosen in "Meer", Dutch when none was.
QtDialogs& NamedApplication(QtDialogs& dialogs, WindowLanguage& language) {
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    AddBundledFonts();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));
    language.Use(OfficeSettings(QString()).Value(kLanguageValue));
    return dialogs;
}

}  // namespace

bool InstallDutchQtTexts(QTranslator& translator) {
    const bool loaded =
        translator.load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return loaded && QCoreApplication::installTranslator(&translator);
}

Program::Program() : form_(NamedApplication(dialogs_, language_), SettingsComponent()) {
    dialogs_.SetParent(&form_);
    // A language chosen in "Meer" is used at once.
    form_.UseLanguage = [this](const QString& code) { language_.Use(code); };
}

}  // namespace quillet
