// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/character_references.hpp"

#include <array>
#include <cstddef>

#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace quillet {

namespace {

// HTML 4 names of the characters 0xA0..0xFF, in code order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct NamedCharacter {
    std::string_view name;
    char32_t codePoint;
};

// The markup characters and the HTML 4 names of the characters of 0x80..0x9F.
constexpr std::array<NamedCharacter, 30> kOtherNames = {{
    {"amp", U'&'},     {"lt", U'<'},       {"gt", U'>'},       {"quot", U'"'},
    {"apos", U'\''},   {"euro", 0x20AC},   {"sbquo", 0x201A},  {"fnof", 0x0192},
    {"bdquo", 0x201E}, {"hellip", 0x2026}, {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"circ", 0x02C6},  {"permil", 0x2030}, {"Scaron", 0x0160}, {"lsaquo", 0x2039},
    {"OElig", 0x0152}, {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bull", 0x2022},   {"ndash", 0x2013},  {"mdash", 0x2014},
    {"tilde", 0x02DC}, {"trade", 0x2122},  {"scaron", 0x0161}, {"rsaquo", 0x203A},
    {"oelig", 0x0153}, {"Yuml", 0x0178},
}};

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
// Longest name in the tables, so a stray "&" does not scan the rest of the text.
constexpr size_t kLongestName = 6;

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The byte of a named reference, or 0 when the name is not one of the tables'.
char NamedByte(std::string_view name) {
    for (size_t i = 0; i < kLatin1Names.size(); ++i) {
        if (kLatin1Names[i] == name) return static_cast<char>(0xA0 + i);
    }
    for (const NamedCharacter& named : kOtherNames) {
        if (named.name == name) return Cp1252FromCodePoint(named.codePoint);
    }
    return 0;
}

// The byte of a numeric code, the way a browser maps it.
char NumericByte(char32_t code) {
    if (code >= 0x80 && code <= 0x9F) return static_cast<char>(code);
    if (code == 0 || code > kLastCodePoint || (code >= 0xD800 && code <= 0xDFFF)) {
        code = kReplacement;
    }
    return Cp1252FromCodePoint(code);
}

// Reads a numeric reference whose "&#" stands at text[at]. Gives the length read and its byte,
// or length 0 when no digit follows.
size_t ReadNumeric(std::string_view text, size_t at, char& byte) {
    size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t digitsStart = i;
    char32_t code = 0;
    for (; i < text.size(); ++i) {
        const int digit =
            hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) break;
        // Past the last code point the value no longer matters; stop it growing.
        if (code <= kLastCodePoint) code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (i == digitsStart) return 0;
    if (i < text.size() && text[i] == ';') ++i;
    byte = NumericByte(code);
    return i - at;
}

// Reads a named reference whose "&" stands at text[at]. Gives the length read and its byte, or
// length 0 when no known name and ";" follow.
size_t ReadNamed(std::string_view text, size_t at, char& byte) {
    size_t i = at + 1;
    while (i < text.size() && i - at - 1 <= kLongestName && IsAsciiLetterOrDigit(text[i])) ++i;
    if (i >= text.size() || text[i] != ';' || i == at + 1) return 0;
    const char named = NamedByte(text.substr(at + 1, i - at - 1));
    if (named == 0) return 0;
    byte = named;
    return i + 1 - at;
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        char byte = 0;
        const bool numeric = i + 1 < text.size() && text[i + 1] == '#';
        const size_t length = numeric ? ReadNumeric(text, i, byte) : ReadNamed(text, i, byte);
        if (length == 0) {
            out += text[i++];
        } else {
            out += byte;
            i += length;
        }
    }
    return out;
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace quillet
