// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1252.hpp"

#include <array>

#include "core/text.hpp"

namespace quillet {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

// Only 0x80 to 0x9F need the table, read at byte - 0x80: 0x85 takes slot 5 and gives U+2026.
char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

// The range 0x80 to 0x9F is kept out of the shortcut because those bytes stand for other
// characters. It goes through the table backwards: U+20AC is found in slot 0 and gives 0x80,
// U+0081 in slot 1 gives 0x81, while U+0080 is in no slot and becomes '?'.
char Cp1252FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

// The lead byte tells how many continuation bytes follow and gives the top bits; each continuation
// byte then adds six. E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC, and is written as the
// single byte 0x80.
std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra;
        char32_t cp;
        if (lead < 0x80) {
            extra = 0;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, costs one '?' and one
            // step.
            out += '?';
            ++i;
            continue;
        }
        size_t j = 1;
        bool ok = true;
        for (; j <= static_cast<size_t>(extra); ++j) {
            // The bounds test comes first, so a sequence cut off by the end of the text is not
            // read past it.
            if (i + j >= utf8.size() || (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Skips the lead and the continuation bytes that matched, but not the byte that
            // failed, which is read again as a lead: E2 82 41 gives "?A".
            i += j;
            continue;
        }
        out += Cp1252FromCodePoint(cp);
        i += j;
    }
    return out;
}

}  // namespace quillet
