// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 <-> UTF-8. Cells, pages and files hold Windows-1252 bytes; the window shows
// Unicode. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same value, as Windows does, so every byte round-trips.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

std::string Cp1252ToUtf8(std::string_view bytes);

// A character outside the code page (or a malformed UTF-8 sequence) becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

// Single code point conversions; Cp1252FromCodePoint gives '?' for unencodable points.
char32_t Cp1252ToCodePoint(unsigned char byte);
char Cp1252FromCodePoint(char32_t cp);

}  // namespace quillet
