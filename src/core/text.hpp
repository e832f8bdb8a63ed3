// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-string helpers with the program's 1-based text position rules.
//
// Positions count from 1; a search gives 0 when nothing is found (also for an empty needle).
// Copy from a position <= 0 starts at 1, from past the end gives ""; a count <= 0 gives "".
// Delete with a position <= 0 or past the end, or a count <= 0, removes nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Receives one log text (a text may hold line breaks).
using LogSink = std::function<void(const std::string&)>;

// 1-based position of the first occurrence of needle in haystack, 0 when absent or needle empty.
int Pos(std::string_view needle, std::string_view haystack);

// count bytes of s from 1-based index.
std::string Copy(std::string_view s, int index, int count);

// Removes count bytes from 1-based index.
void Delete(std::string& s, int index, int count);

// Signed integer reader: leading blanks, an optional sign, decimal or hexadecimal after "$",
// "x" or "0x" (x in either case). Anything else, an empty text or a value outside 32 bits
// yields fallback.
int StrToIntDef(std::string_view s, int fallback);

// Strips every byte with a code of 32 or less from both ends.
std::string Trim(std::string_view s);

// The line up to a comment: "#" after a blank or a tab starts one ("10.0.0.5   # receptie").
// A "#" within a word stays, as a password may hold one ("admin:pa#ss@10.0.0.5").
std::string_view WithoutComment(std::string_view line);

// Upper-cases ASCII letters only; other bytes stay as they are.
std::string AsciiUpper(std::string_view s);

// Lower-cases ASCII letters only; other bytes stay as they are.
std::string AsciiLower(std::string_view s);

// Case-insensitive (ASCII) equality.
bool SameText(std::string_view a, std::string_view b);

// Whether s starts with prefix, ASCII letter case ignored.
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// A count and its noun, singular for one: "1 contact", "0 contacten", "2 contacten".
std::string Counted(int n, std::string_view one, std::string_view many);

// Splits a text into lines at CR LF, lone CR and lone LF. A line end at the very end adds no
// empty line; an empty text has no lines; a NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);

// The value of a hexadecimal digit (either letter case), or -1 for any other character.
int HexDigitValue(char c);

// Appends the UTF-8 form of a Unicode code point (at most 0x10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// The character whose UTF-8 form starts at bytes[at] and the number of its bytes; nothing when
// the bytes there are no valid UTF-8 (overlong forms and surrogates included).
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
std::optional<Utf8Char> Utf8CharAt(std::string_view bytes, std::size_t at);

// Turns every control character (a byte below 0x20: NUL, TAB, CR, LF, ...) into a blank. Names
// and numbers are kept in a line-based file and shown on the telephone's display, where such a
// byte cannot live.
void BlankControlChars(std::string& bytes);

}  // namespace quillet
