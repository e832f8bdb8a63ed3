// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1252.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Converts Windows-1252 text to UTF-8 and back, including characters the code page cannot hold.
TEST(Cp1252Test, EveryByteRoundTrips) {
    std::string all;
    // Includes bytes such as 0x81, to which Windows-1252 assigns no character; they must survive
    // the trip too.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252Test, HighRangeMapsToWindowsCharacters) {
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20ac");
    EXPECT_EQ(Cp1252ToUtf8("\x9f"), "\u0178");
    EXPECT_EQ(Cp1252ToUtf8("Jos\xe9 M\xfcller"), "Jos\u00e9 M\u00fcller");
    EXPECT_EQ(Utf8ToCp1252("\u20ac \u0153 \u00eb"), "\x80 \x9c \xeb");
}

// A character costs one question mark however many octets it takes in UTF-8.
TEST(Cp1252Test, UnencodableCharacterBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("a\u0416b"), "a?b");        // Cyrillic
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");  // emoji, 4-byte sequence
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x?");            // cut-short sequence
}

}  // namespace
}  // namespace quillet
