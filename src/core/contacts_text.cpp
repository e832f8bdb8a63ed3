// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_text.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "core/charset.hpp"
#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// Turns the bytes of a contact file, or of one value in it, into UTF-8. UnicodeOrRaw looks for a
// byte order mark and, without one, tests whether the bytes are valid UTF-8; DecodeFileText then
// converts from Windows-1252 what failed that test. DecodeValue works on single values and is told
// the outcome for the file as fileIsUnicode, so the file has to be classified before its values
// are decoded.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t u = unit(i);
        i += 2;
        // A high surrogate is joined only with a low one right after it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. Otherwise the second unit is not consumed, so D83D 0041
        // gives U+FFFD and then "A".
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);  // a lone last byte
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::optional<Utf8Char> c = Utf8CharAt(bytes, i);
        if (!c) return false;
        i += c->length;
    }
    return true;
}

FileText UnicodeOrRaw(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {std::string(bytes.substr(3)), true, false};
    if (bytes.substr(0, 2) == "\xFF\xFE") return {Utf16ToUtf8(bytes.substr(2), false), true, true};
    if (bytes.substr(0, 2) == "\xFE\xFF") return {Utf16ToUtf8(bytes.substr(2), true), true, true};
    // Plain ASCII and an empty file count as UTF-8 too.
    return {std::string(bytes), IsValidUtf8(bytes), false};
}

std::string DecodeFileText(std::string_view bytes) {
    FileText text = UnicodeOrRaw(bytes);
    return text.utf8 ? std::move(text.bytes) : Cp1252ToUtf8(text.bytes);
}

std::string DecodeValue(std::string_view bytes, std::string_view declaredCharset,
                        bool fileIsUnicode) {
    if (!declaredCharset.empty()) {
        // Windows-1252 is the code page's own table, also where a file says "ISO-8859-1", as
        // the mail programs that write it mean.
        if (SameText(declaredCharset, "windows-1252") || SameText(declaredCharset, "cp1252") ||
            SameText(declaredCharset, "ISO-8859-1") || SameText(declaredCharset, "latin1")) {
            return Cp1252ToUtf8(bytes);
        }
        // A value that claims UTF-8 but is not is read as Windows-1252 below.
        if (SameText(declaredCharset, "UTF-8")) {
            if (IsValidUtf8(bytes)) return std::string(bytes);
        } else if (auto converted = ConvertCharset(bytes, declaredCharset, "UTF-8")) {
            return std::move(*converted);
        }
    }
    // Also reached when ConvertCharset gives nothing for the declared name. C3 A9 becomes "é" in a
    // Unicode file but "Ã©" in another; a lone E9 is not valid UTF-8 and becomes "é" in both.
    if (fileIsUnicode && IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

}  // namespace quillet
