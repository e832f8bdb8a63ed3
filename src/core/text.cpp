// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillet {

// Searches, cuts, reads, compares and encodes byte strings for the rest of the program. The
// functions share no state, and the results are new strings, except that WithoutComment returns a
// view into its argument, which must outlive it. Positions are 1-based at the interface and turned
// into 0-based offsets inside, so Pos adds 1 to what it finds and 0 stays free for "not found".
// Letters and blanks are judged by byte value, independent of the locale.
int Pos(std::string_view needle, std::string_view haystack) {
    if (needle.empty()) return 0;
    const auto at = haystack.find(needle);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(std::string_view s, int index, int count) {
    if (index < 1) index = 1;
    const auto size = static_cast<long long>(s.size());
    // Past this check index lies within 1..size, so at least one byte is available below.
    if (count <= 0 || index > size) return {};
    const long long available = size - (index - 1);
    // Callers may pass the largest int to mean "the rest": Copy("abcd", 3, max) has 2 bytes
    // available and takes 2. Comparing with what is left avoids adding index and count, which
    // could overflow.
    const long long take = count < available ? count : available;
    return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(take)));
}

void Delete(std::string& s, int index, int count) {
    const auto size = static_cast<long long>(s.size());
    if (index < 1 || index > size || count <= 0) return;
    // erase stops at the end of the string by itself, so a count that is too large removes just
    // the rest.
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

int StrToIntDef(std::string_view s, int fallback) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A text with no digits, such as "", "-" or "$", ends here.
    if (i >= s.size()) return fallback;

    std::uint64_t value = 0;
    // The decimal limit is one above the largest int so that "-2147483648" can be read; without
    // the minus sign that value is turned down after the loop.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return fallback;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // a digit string of any length cannot overflow the 64-bit sum.
        if (value > limit) return fallback;
    }
    if (hex) {
        // Hexadecimal covers the full 32 bits and wraps into the signed range.
        auto bits = static_cast<std::uint32_t>(value);
        // Negation is done unsigned, where wrapping is defined: "$FFFFFFFF" gives -1, and so does
        // "-$1".
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    // Negated as long long because 2147483648 does not fit an int until it has its sign.
    if (negative) return static_cast<int>(-static_cast<long long>(value));
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return fallback;
    return static_cast<int>(value);
}

std::string Trim(std::string_view s) {
    size_t first = 0;
    size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32) --last;
    // The second loop stops at first, so a text of blanks alone gives an empty string.
    return std::string(s.substr(first, last - first));
}

std::string_view WithoutComment(std::string_view line) {
    // Starts at 1 because the byte before is looked at, so a "#" that opens the line starts no
    // comment. The blank before a "#" stays in the result: "a #b" gives "a ".
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // Compared character by character: the page reader asks this for every attribute of every
    // input, so it makes no copies.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // This form of std::equal takes both ends, so texts of different length are unequal and
    // neither is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return upper(x) == upper(y); });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

std::vector<std::string> SplitLines(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line. In
            // "a\r\nb" the CR is at 1, i moves to 2 and the next line starts at 3.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Adds a last line that has no line end; after a final line end start equals the size and
    // nothing is added.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

void BlankControlChars(std::string& bytes) {
    for (char& c : bytes) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters would be blanked too.
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
    // The lead byte tells the length, and each following byte carries six bits under 0x80: U+20AC
    // takes three bytes, E2 82 AC.
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

std::optional<Utf8Char> Utf8CharAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return Utf8Char{lead, 1};
    std::size_t extra = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + extra >= bytes.size()) return std::nullopt;
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t j = 1; j <= extra; ++j) {
        const auto c = static_cast<unsigned char>(bytes[at + j]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Utf8Char{cp, extra + 1};
}

std::string Counted(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace quillet
