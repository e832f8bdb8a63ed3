// SPDX-License-Identifier: GPL-3.0-or-later
// Text that enters the grid from outside a phonebook file (typing, paste, imported contacts):
// UTF-8 in, one Windows-1252 cell out, with no "?" for characters the code page lacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quillet {

// Writes characters that Windows-1252 lacks with the nearest it has: "ř" as "r", "Ł" as "L",
// Greek and Cyrillic in Latin letters. ICU and its transforms are opened on first need and
// kept, so one object serves a whole import, and text the code page holds never needs ICU.
class Transliterator {
public:
    Transliterator();
    ~Transliterator();
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;

    // Control bytes become blanks, characters outside the code page are transliterated (what
    // has no Latin form becomes "?"), and the result is encoded in Windows-1252. Latin letters
    // the code page lacks lose their marks; pinyin loses its tone marks; the words of a script
    // without capitals start with one ("王小明" gives "Wang Xiao Ming").
    std::string ToCell(std::string_view utf8);

private:
    struct Icu;
    std::unique_ptr<Icu> icu_;
};

// Whether UTF-8 text holds a Han character (a CJK ideograph, kanji in Japanese); false without
// ICU.
bool HoldsHan(std::string_view utf8);

// ToCell with a transliterator of its own, for single texts such as an edited cell.
std::string EnteredTextToCell(std::string_view utf8);

// A name cell as it enters the grid: ";" ends the name in the phonebook file and in the
// telephone's entry, so each ";" becomes ",".
std::string EnteredName(std::string cell);

}  // namespace quillet
