// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// Pins the edge cases of the string helpers with literal inputs and expected results; the tests
// share no state and can run in any order. Positions count from 1, with 0 for not found. Delete
// and BlankControlChars change the string they are given, so their tests work on a fresh copy for
// each case.
TEST(TextTest, PosCopyDeleteFollowOneBasedRules) {
    EXPECT_EQ(Pos(";", "a;b;c"), 2);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("abc", "abc"), 1);

    // A start below 1 is moved up to 1 and the count stays whole: -5 with 3 gives three
    // characters.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", -5, 3), "abc");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    EXPECT_EQ(Copy("abcdef", 2, 0), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");

    struct Case {
        int index, count;
        const char* left;
    };
    // Unlike Copy, Delete does nothing for index 0 instead of starting at 1.
    for (const Case& c : {Case{0, 2, "abcdef"}, Case{7, 1, "abcdef"}, Case{2, 0, "abcdef"},
                          Case{1, 2, "cdef"}, Case{5, 100, "abcd"}, Case{6, 1, "abcde"}}) {
        std::string s = "abcdef";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.left) << c.index << "," << c.count;
    }
}

TEST(TextTest, StrToIntDefReadsSignedDecimalAndHex) {
    struct Case {
        const char* text;
        int expected;
    };
    // The fallback -99 marks rejected text. Hex may fill 32 bits, so $FFFFFFFF wraps to -1, while
    // decimal 2147483648 is refused as one past the largest int.
    const Case cases[] = {
        {"30000", 30000},
        {"  42", 42},
        {"-7", -7},
        {"+7", 7},
        {"$1F", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", -99},
        {" ", -99},
        {"12a", -99},
        {"4 ", -99},
        {"2147483648", -99},
        {"$", -99},
        {"0x", -99},
        {"$100000000", -99},
        {"--1", -99},
        {"\t5", -99},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.text, -99), c.expected) << c.text;
}

TEST(TextTest, SplitLinesAcceptsEveryLineEnd) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(SplitLines("a\rb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("\n\n"), (V{"", ""}));
    // LF followed by CR is not a pair: the LF ends "a" and the CR then ends an empty line.
    EXPECT_EQ(SplitLines("a\n\rb"), (V{"a", "", "b"}));
    // The length of 7 keeps the NUL in the string; splitting stops there, yet the "b" before it
    // still counts as a line.
    EXPECT_EQ(SplitLines(std::string("a\nb\0c\nd", 7)), (V{"a", "b"}));
}

TEST(TextTest, TrimAndCase) {
    EXPECT_EQ(Trim(" \t a b\r\n"), "a b");
    EXPECT_EQ(Trim("\x01\x1f"), "");
    EXPECT_EQ(AsciiUpper("yes\xe9"), "YES\xe9");
    EXPECT_TRUE(SameText("Referer", "REFERER"));
    EXPECT_FALSE(SameText("Referer", "Referrer"));
}

TEST(TextTest, BlankControlCharsLeavesOnlyPrintableBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Jan\r\nJansen", "Jan  Jansen"},
        {std::string("a\0b\tc\x1f", 6), "a b c "},
        // DEL and the Windows-1252 letters above 0x7F stay.
        {"\x7f Caf\xe9 \x80", "\x7f Caf\xe9 \x80"},
        {"", ""},
    };
    for (auto [text, expected] : cases) {
        BlankControlChars(text);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
}  // namespace quillet
