// SPDX-License-Identifier: GPL-3.0-or-later
// Which character set a phonebook file's bytes are in. Quillet writes Windows-1252 without a mark;
// an editor may save the same file as UTF-8 (with or without a byte-order mark) or UTF-16 (with
// one). A file without a mark is read as UTF-8 only where no Windows-1252 file of names would
// look like it, so that Quillet's own files always come back byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet {

// How a load takes a file's bytes.
enum class PhonebookCharset {
    // Quillet's own or an editor's: UTF-8 or UTF-16 by the rules below, else Windows-1252.
    Guess,
    // Quillet's own (a kept version): Windows-1252, byte for byte.
    CodePage,
};

// True when bytes (without a byte-order mark) are an editor's UTF-8 file of names: valid UTF-8
// in which every character beyond ASCII is a letter of a script names are written in (Latin
// with its accents, Greek, Cyrillic, Armenian, Hebrew, Arabic, Georgian, the scripts of India,
// Thai, Hangul, kana, Chinese characters) or a mark of general punctuation, "€" or a no-break
// space, and at least one of them shows, read as Windows-1252, the marks of UTF-8 read wrongly:
// "Ã" or "Â" or "Ä" or "Å" (the accented Latin letters, "Ã©" for "é"), "Î" or "Ï" (Greek), "Ð"
// or "Ñ" (Cyrillic), "â€" or "â‚" (punctuation and "€": "â€™" for "’").
bool IsUtf8OfNames(std::string_view bytes);

// bytes with each byte that is not part of a valid UTF-8 sequence replaced by "?"; replaced
// counts them.
std::string ValidUtf8(std::string_view bytes, std::size_t& replaced);

}  // namespace quillet
