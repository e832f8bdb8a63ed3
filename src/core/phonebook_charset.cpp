// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_charset.hpp"

#include <optional>

#include "core/text.hpp"

namespace quillet {
namespace {

struct Range {
    char32_t first, last;
};

// Letters of the scripts names are written in, with the combining accents of decomposed text,
// and the punctuation a name or number may hold. Symbols, the phonetic alphabet and the rarer
// extensions of Latin are left out: in a Windows-1252 file, an upper-case accented letter
// followed by "’" or "–" reads as valid UTF-8 of just those ("É’" as "ɒ").
constexpr Range kNameCharacters[] = {
    {0x00A0, 0x00A0},                                      // no-break space
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x017F},  // Latin-1 letters, Latin Extended-A
    {0x0218, 0x021B},                                      // Romanian comma letters
    {0x0300, 0x036F},                                      // combining accents
    {0x0386, 0x0386}, {0x0388, 0x03CE},                    // Greek
    {0x0400, 0x04FF},                                      // Cyrillic
    {0x0531, 0x0556}, {0x0561, 0x0587},                    // Armenian
    {0x05D0, 0x05EA},                                      // Hebrew
    {0x0621, 0x064A},                                      // Arabic
    {0x0900, 0x0DFF},                                      // the scripts of India and Sri Lanka
    {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E},                    // Thai
    {0x10A0, 0x10FF},                                      // Georgian
    {0x1E00, 0x1EFF},                                      // Latin Extended Additional
    {0x2010, 0x2027}, {0x2030, 0x203A},                    // dashes, quotes, ...
    {0x20AC, 0x20AC},                                      // €
    {0x3041, 0x30FF},                                      // kana
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},                    // Chinese characters
    {0xAC00, 0xD7A3},                                      // Hangul
};

bool IsNameCharacter(char32_t cp) {
    for (const Range& range : kNameCharacters) {
        if (cp >= range.first && cp <= range.last) return true;
    }
    return false;
}

// The UTF-8 of the character at bytes[i], read as Windows-1252, begins with a mark of UTF-8 read
// wrongly: "Â", "Ã", "Ä", "Å" (U+0080..U+017F), "Î", "Ï" (Greek), "Ð", "Ñ" (Cyrillic), "×"
// (Hebrew), "Ø", "Ù" (Arabic), "â€", "â‚" (U+2000..U+20BF). Characters of three bytes begin
// with a letter of Windows-1252 ("à" to "ï") followed by two signs, as a name of Quillet's own may
// hold them ("é€™"): only those of punctuation are marks, so a file of names in Thai, kana,
// Chinese or Hangul alone needs a byte-order mark to be read as UTF-8.
bool ShowsMark(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if ((lead >= 0xC2 && lead <= 0xC5) || (lead >= 0xCE && lead <= 0xD1) ||
        (lead >= 0xD7 && lead <= 0xD9)) {
        return true;
    }
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return lead == 0xE2 && (second == 0x80 || second == 0x82);
}

}  // namespace

bool IsUtf8OfNames(std::string_view bytes) {
    bool marked = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::optional<Utf8Char> c = Utf8CharAt(bytes, i);
        if (!c) return false;
        if (c->length > 1) {
            if (!IsNameCharacter(c->codePoint)) return false;
            marked = marked || ShowsMark(bytes, i);
        }
        i += c->length;
    }
    return marked;
}

std::string ValidUtf8(std::string_view bytes, std::size_t& replaced) {
    std::string out;
    out.reserve(bytes.size());
    replaced = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::optional<Utf8Char> c = Utf8CharAt(bytes, i)) {
            out.append(bytes.substr(i, c->length));
            i += c->length;
        } else {
            out += '?';
            ++replaced;
            ++i;
        }
    }
    return out;
}

}  // namespace quillet
