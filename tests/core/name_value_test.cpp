// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/name_value.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks how "name=value" lines are split and how a line is found by its name. The split is at the
// first "=", so "a=b=c" has the value "b=c", and a line without "=" gives two empty parts.
TEST(NameValue, SplitsAtTheFirstEquals) {
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"timeout=500", "timeout", "500"},
        {"a=b=c", "a", "b=c"},
        {"=x", "", "x"},
        {"name=", "name", ""},
        {"no equals", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOfLine(c.line), c.name) << c.line;
        EXPECT_EQ(ValueOfLine(c.line), c.value) << c.line;
    }
}

// The lookup tells a line without "=" from one with an empty name: "" finds index 3 and not
// "plain" at index 0. A name has to match whole, so "Accep" finds nothing, and of "Accept" and
// "ACCEPT" the earlier line wins.
TEST(NameValue, FindsTheFirstLineNamedSoIgnoringCase) {
    const std::vector<std::string> lines = {"plain", "Accept=a", "ACCEPT=b", "=empty name"};
    struct Case {
        const char* name;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"accept", 1},
        {"ACCEPT", 1},
        {"plain", std::nullopt},  // a line without "=" has no name
        {"", 3},                  // ... not even the empty one
        {"Accep", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindNamedLine(lines, c.name), c.index) << c.name;
}

}  // namespace
}  // namespace quillet
