// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error_text.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks which last characters make ErrorBoxText append a full stop: a letter, a digit, "/" or the
// byte E9 gets one, while ".", ")", "-", a blank and empty text stay unchanged.
TEST(ErrorTextTest, FullStopRule) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"abc", "abc."},   {"abc.", "abc."},  {"abc)", "abc)"},
                          {"abc ", "abc "},  {"", ""},          {"9", "9."},
                          {"abc/", "abc/."}, {"\xe9", "\xe9."}, {"abc-", "abc-"}};
    for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quillet
