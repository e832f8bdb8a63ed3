// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/console.hpp"

#include <utility>

#include "core/charset.hpp"
#include "core/cp1252.hpp"

namespace quillet::cli {

ConsoleText::ConsoleText(ConsoleOutput output) : terminal_(output.terminal) {
    // A terminal with no set or one ICU does not know gets UTF-8, what terminals show today.
    // "UTF-8" as the C library names it needs no look-up in ICU.
    if (terminal_ && !output.charset.empty() && output.charset != "UTF-8" &&
        !SameCharset(output.charset, "UTF-8") && ConvertCharset("", "UTF-8", output.charset)) {
        charset_ = std::move(output.charset);
    }
}

std::string ConsoleText::FromCp1252(std::string_view bytes) const {
    if (!terminal_) return std::string(bytes);
    return FromUtf8(Cp1252ToUtf8(bytes));
}

std::string ConsoleText::FromUtf8(std::string_view utf8) const {
    if (charset_.empty()) return std::string(utf8);
    if (auto converted = ConvertCharset(utf8, "UTF-8", charset_)) return std::move(*converted);
    return std::string(utf8);
}

}  // namespace quillet::cli
