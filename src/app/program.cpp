// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.hpp"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include "app/form1_settings.hpp"

namespace quillet {
namespace {

// Runs before the window exists, so the window takes the application's icon.
QtDialogs& NamedApplication(QtDialogs& dialogs, QTranslator& qtTexts) {
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillet/quillet.png")));
    // Without the translations installed Qt's texts stay English; the program still runs.
    InstallDutchQtTexts(qtTexts);
    return dialogs;
}

}  // namespace

bool InstallDutchQtTexts(QTranslator& translator) {
    const bool loaded =
        translator.load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return loaded && QCoreApplication::installTranslator(&translator);
}

Program::Program() : form_(NamedApplication(dialogs_, qtTexts_), SettingsComponent()) {
    dialogs_.SetParent(&form_);
}

}  // namespace quillet
