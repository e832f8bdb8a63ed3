// SPDX-License-Identifier: GPL-3.0-or-later
// Text entering the grid from outside: control bytes, transliteration and the code page.
#include "core/entered_text.hpp"

#include <gtest/gtest.h>

#include "core/contacts_text.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

TEST(EnteredTextToCell, WritesWhatTheCodePageLacksWithItsNearestLetters) {
    const struct {
        const char* utf8;
        const char* cell;  // Windows-1252
    } cases[] = {
        {"Receptie 200", "Receptie 200"},
        {"Günter Müller", "G\xFCnter M\xFCller"},
        {"Dvořák", "Dvor\xE1k"},
        {"Łukasz Żółć", "Lukasz Z\xF3lc"},
        {"Иван Петров", "Ivan Petrov"},
        {"Σωκράτης", "Sokr\xE1tes"},
        {"€ 5 – “ok”", "\x80 5 \x96 \x93ok\x94"},
        {"Sœur Zoë", "S\x9Cur Zo\xEB"},
        {"Jose\xCC\x81", "Jos\xE9"},  // e with a combining accent
        {"a\tb\r\nc", "a b  c"},
        {"x\0y", "x"},       // a C string ends at its NUL
        {"\xFF\xFE", "??"},  // not UTF-8
        {"🙂", "?"},
        // Scripts without capitals: words start with one, no "?" is left, pinyin's tone
        // marks go whether or not the code page has the marked letter.
        {"王小明", "Wang Xiao Ming"},
        {"Mr. 李", "Mr. Li"},
        {"สมชาย", "Smchay"},
        {"محمد علي", "Mhmd 'Ly"},
        {"やまだ たろう", "Yamada Tarou"},
        {"ᐃᓄᒃᑎᑐᑦ", "Hinoktitot"},
        {"दिल्ली", "Dilli"},
        // A run inside a word keeps the word's case; a script with capitals keeps its own.
        {"dvořák", "dvor\xE1k"},
        {"ελένη", "el\xE9ne"},
    };
    Transliterator shared;
    for (const auto& c : cases) {
        EXPECT_EQ(EnteredTextToCell(c.utf8), c.cell) << c.utf8;
        EXPECT_EQ(shared.ToCell(c.utf8), c.cell) << c.utf8;
    }
    EXPECT_EQ(EnteredTextToCell(std::string_view("x\0y", 3)), "x y");
}

TEST(DecodeFileText, FindsTheEncoding) {
    const struct {
        std::string bytes;
        const char* utf8;
    } cases[] = {
        {"M\xC3\xBCller", "Müller"},
        {"\xEF\xBB\xBFM\xC3\xBCller", "Müller"},
        {std::string("\xFF\xFEM\0\xFC\0", 6), "Mü"},
        {std::string("\xFE\xFF\0M\0\xFC", 6), "Mü"},
        {std::string("\xFF\xFE\x3D\xD8\x42\xDE", 6), "🙂"},
        {std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD"},  // a lone surrogate
        {std::string("\xFF\xFEM", 3), "\xEF\xBF\xBD"},         // an odd last byte
        {"M\xFCller \x80", "Müller €"},                        // not UTF-8: Windows-1252
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                      // overlong UTF-8 is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},      // nor is an encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeFileText(c.bytes), c.utf8) << c.bytes;
}

TEST(DecodeValue, ADeclaredCharsetWins) {
    EXPECT_EQ(DecodeValue("Dvo\xF8\xE1k", "ISO-8859-2", true), "Dvořák");
    EXPECT_EQ(DecodeValue("M\xFCller", "windows-1252", true), "Müller");
    EXPECT_EQ(DecodeValue("\x80", "ISO-8859-1", true), "€");  // as the mail programs mean it
    EXPECT_EQ(DecodeValue("M\xC3\xBCller", "utf-8", false), "Müller");
    EXPECT_EQ(DecodeValue("M\xFCller", "utf-8", true), "Müller");  // not UTF-8 after all
    EXPECT_EQ(DecodeValue("M\xFCller", "no-such-charset", true), "Müller");
    EXPECT_EQ(DecodeValue("M\xC3\xBCller", "", true), "Müller");
    EXPECT_EQ(DecodeValue("M\xC3\xBCller", "", false), "MÃ¼ller");
}

}  // namespace
}  // namespace quillet
