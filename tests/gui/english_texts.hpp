// SPDX-License-Identifier: GPL-3.0-or-later
// The program's English texts installed for the life of the object, as the window has them when
// English is chosen.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace quillet::testing {

class English {
public:
    English() {
        loaded_ = translator_.load(QStringLiteral(":/i18n/quillet_en.qm"));
        QCoreApplication::installTranslator(&translator_);
    }
    ~English() { QCoreApplication::removeTranslator(&translator_); }
    English(const English&) = delete;
    English& operator=(const English&) = delete;
    bool Loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace quillet::testing
