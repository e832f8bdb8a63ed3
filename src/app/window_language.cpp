// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_language.hpp"

#include <QCoreApplication>

#include "app/office/office_settings.hpp"
#include "app/program.hpp"

namespace quillet {

WindowLanguage::~WindowLanguage() {
    QCoreApplication::removeTranslator(&appTexts_);
    QCoreApplication::removeTranslator(&qtTexts_);
}

void WindowLanguage::Use(const QString& code) {
    QCoreApplication::removeTranslator(&appTexts_);
    QCoreApplication::removeTranslator(&qtTexts_);
    if (code == QLatin1String(kEnglish) && appTexts_.load(QStringLiteral(":/i18n/quillet_en.qm"))) {
        QCoreApplication::installTranslator(&appTexts_);
        return;
    }
    // Without the translations installed Qt's texts stay English; the program still runs.
    InstallDutchQtTexts(qtTexts_);
}

}  // namespace quillet
