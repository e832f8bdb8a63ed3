// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: the program's English translation, or Qt's own Dutch texts under the
// Dutch source texts. Changing it sends every window Qt's language-change event.
#pragma once

#include <QString>
#include <QTranslator>

namespace quillet {

class WindowLanguage {
public:
    WindowLanguage() = default;
    WindowLanguage(const WindowLanguage&) = delete;
    WindowLanguage& operator=(const WindowLanguage&) = delete;
    ~WindowLanguage();

    // "en": the program's English (Qt's texts stay English); anything else Dutch, with Qt's own
    // texts in Dutch when Qt's translations are there. Replaces the texts used before.
    void Use(const QString& code);

private:
    QTranslator qtTexts_;
    QTranslator appTexts_;
};

}  // namespace quillet
