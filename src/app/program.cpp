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

// The window's texts in the language chosen in "Meer", Dutch when none was: English loads the
// program's English translation and leaves Qt's own texts in English.
void InstallLanguage(QTranslator& qtTexts, QTranslator& appTexts) {
    if (OfficeSettings(QString()).Value(kLanguageValue) == QLatin1String(kEnglish) &&
        appTexts.load(QStringLiteral(":/i18n/quillet_en.qm"))) {
        QCoreApplication::installTranslator(&appTexts);
        return;
    }
    // Without the translations installed Qt's texts stay English; the program still runs.
    InstallDutchQtTexts(qtTexts);
}

// Runs before the window exists, so the window takes the application's icon, font and texts.
QtDialogs& NamedApplication(QtDialogs& dialogs, QTranslator& qtTexts, QTranslator& appTexts) {
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    AddBundledFonts();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));
    InstallLanguage(qtTexts, appTexts);
    return dialogs;
}

}  // namespace

bool InstallDutchQtTexts(QTranslator& translator) {
    const bool loaded =
        translator.load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return loaded && QCoreApplication::installTranslator(&translator);
}

Program::Program() : form_(NamedApplication(dialogs_, qtTexts_, appTexts_), SettingsComponent()) {
    dialogs_.SetParent(&form_);
}

}  // namespace quillet
