// SPDX-License-Identifier: GPL-3.0-or-later
// The text of vCard files: lines unfolded, values split, decoded and unescaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text.hpp"

namespace quillet {

// Whether the line's parameters (before its ":") name QUOTED-PRINTABLE.
bool IsQuotedPrintableLine(std::string_view line);

// Physical lines joined into logical ones, one at a time: a line starting with a blank or tab
// continues the previous one, and so does the line after a quoted-printable soft break ("=" at
// the end). Whether a property is quoted-printable is read from its first line, where its
// parameters stand. Lines end at CR LF, CR or LF; a NUL ends the text.
class UnfoldedLines {
public:
    explicit UnfoldedLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool Next(std::string& line) {
        std::string_view physical;
        if (hasPending_) {
            physical = pending_;
            hasPending_ = false;
        } else if (!NextPhysical(physical)) {
            return false;
        }
        line.assign(physical);
        const bool quotedPrintable = IsQuotedPrintableLine(physical);
        bool softBreak = EndSoftBreak(quotedPrintable, line);
        while (NextPhysical(physical)) {
            if (softBreak) {
                line.append(physical);
            } else if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
                line.append(physical.substr(1));
            } else {
                pending_ = physical;
                hasPending_ = true;
                break;
            }
            softBreak = EndSoftBreak(quotedPrintable, line);
        }
        return true;
    }

private:
    static bool EndSoftBreak(bool quotedPrintable, std::string& line) {
        if (!quotedPrintable || line.empty() || line.back() != '=') return false;
        line.pop_back();
        return true;
    }

    bool NextPhysical(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const auto end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
            return true;
        }
        line = text_.substr(pos_, end - pos_);
        pos_ =
            end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // A physical line read ahead (no optional: GCC 12 -O2 warns of it as uninitialized).
    std::string_view pending_;
    bool hasPending_ = false;
};

// Calls f with each piece of s between seps outside double quotes, the quotes left out, one at
// a time: a head of millions of ";" costs no more than its bytes.
template <typename F>
void ForEachPiece(std::string_view s, char sep, F f) {
    std::string piece;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == sep && !quoted) {
            f(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    f(piece);
}

// Quoted-printable ("=C3=BC") decoded; an "=" without two hex digits stays.
std::string DecodeQuotedPrintable(std::string_view s);

// Base64 (RFC 4648) as vCard 2.1 and 3.0 write it, blanks between the groups allowed; decoding
// stops at the first "=" or other character outside the alphabet.
std::string DecodeBase64(std::string_view s);

// Splits a value at unescaped ";" and resolves the escapes "\,", "\;", "\n" and "\\"; an
// unknown escape keeps its backslash.
std::vector<std::string> ValueParts(std::string_view value);

// A text value with its escapes resolved, unescaped ";" kept.
std::string Unescaped(std::string_view value);

// The number of a TEL property whole: a tel: URI loses its scheme and its parameters but for
// the extension (";ext=12"), which belongs to the number.
std::string TelNumber(std::string value, bool uri);

// The SIP address of an X-SIP (vCard 2.1) or IMPP (3.0) property, written as a tel: URI's
// sip: form; "" for an IMPP address of another scheme (xmpp:, aim:, ...).
std::string SipAddress(const std::string& value, bool impp);

// Whether a file that is not UTF-8 as it stands is UTF-8 once unfolded: a writer that folds
// lines at 75 octets may split a character between two lines (ownCloud does). Lines that
// declare their own character set are left out: their bytes are that set's.
bool UnfoldedIsUtf8(std::string_view text);

}  // namespace quillet
