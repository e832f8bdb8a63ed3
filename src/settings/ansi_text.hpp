// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between Qt's Unicode strings and the program's single-byte (Windows-1252) texts.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/cp1252.hpp"

namespace quillet {

inline std::string ToAnsi(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

inline QString FromAnsi(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

}  // namespace quillet
