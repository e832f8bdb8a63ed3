// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/vcard_text.hpp"

#include "core/contacts_text.hpp"

namespace quillet {

bool IsQuotedPrintableLine(std::string_view line) {
    constexpr std::string_view kEncoding = "QUOTED-PRINTABLE";
    const std::string_view head = line.substr(0, line.find(':'));
    for (std::size_t at = 0; at + kEncoding.size() <= head.size(); ++at) {
        if (StartsWithNoCase(head.substr(at), kEncoding)) return true;
    }
    return false;
}

std::string DecodeQuotedPrintable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size()) {
            const int hi = HexDigitValue(s[i + 1]);
            const int lo = HexDigitValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Splits a value at unescaped ";" and resolves the escapes "\,", "\;", "\n" and "\\"; an
// unknown escape keeps its backslash.
std::vector<std::string> ValueParts(std::string_view value) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ';') {
            parts.emplace_back();
        } else if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            if (next == 'n' || next == 'N')
                parts.back() += '\n';
            else if (next == ',' || next == ';' || next == '\\' || next == ':')
                parts.back() += next;
            else
                parts.back().append({'\\', next});
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// A text value with its escapes resolved, unescaped ";" kept.
std::string Unescaped(std::string_view value) {
    const std::vector<std::string> parts = ValueParts(value);
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) text += ";" + parts[i];
    return text;
}

// Base64 (RFC 4648) as vCard 2.1 and 3.0 write it, blanks between the groups allowed; decoding
// stops at the first "=" or other character outside the alphabet.
std::string DecodeBase64(std::string_view s) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : s) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+' || c == '/') {
            value = c == '+' ? 62 : 63;
        } else if (c == ' ' || c == '\t') {
            continue;
        } else {
            break;
        }
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The number of a TEL property whole: a tel: URI loses its scheme and its parameters but for
// the extension (";ext=12"), which belongs to the number.
std::string TelNumber(std::string value, bool uri) {
    if (StartsWithNoCase(value, "tel:")) {
        value.erase(0, 4);
        uri = true;
    }
    if (!uri) return Trim(value);
    std::string number = value.substr(0, value.find(';'));
    ForEachPiece(value, ';', [&number, first = true](const std::string& param) mutable {
        if (!first && StartsWithNoCase(param, "ext=")) number += ";" + param;
        first = false;
    });
    return Trim(number);
}

// The SIP address of an X-SIP (vCard 2.1) or IMPP (3.0) property, written as a tel: URI's
// sip: form; "" for an IMPP address of another scheme (xmpp:, aim:, ...).
std::string SipAddress(const std::string& value, bool impp) {
    const std::string address = Trim(value);
    if (StartsWithNoCase(address, "sip:") || StartsWithNoCase(address, "sips:")) return address;
    if (impp || address.empty()) return {};
    return "sip:" + address;
}

// Whether a file that is not UTF-8 as it stands is UTF-8 once unfolded: a writer that folds
// lines at 75 octets may split a character between two lines (ownCloud does). Lines that
// declare their own character set are left out: their bytes are that set's.
bool UnfoldedIsUtf8(std::string_view text) {
    UnfoldedLines lines(text);
    std::string line;
    while (lines.Next(line)) {
        const std::string_view head = std::string_view(line).substr(0, line.find(':'));
        if (AsciiUpper(head).find("CHARSET=") == std::string::npos && !IsValidUtf8(line)) {
            return false;
        }
    }
    return true;
}

}  // namespace quillet
