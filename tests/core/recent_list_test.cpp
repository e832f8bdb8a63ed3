// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recent_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using List = std::vector<std::string>;

// Each row of the table gives WithRecent a list and an item and compares the whole result, so
// order, length and spelling all count. With "1" to "10" in the list, "11" pushes "10" off the
// end, while adding "10" again only moves it to the front and nothing is lost.
TEST(WithRecent, PutsTheItemOnTopOnceAndKeepsTen) {
    const List ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    const struct {
        const char* label;
        List list;
        std::string item;
        List expected;
    } cases[] = {
        {"into an empty list", {}, "10.0.0.5", {"10.0.0.5"}},
        {"a new one goes on top", {"a", "b"}, "c", {"c", "a", "b"}},
        {"a known one moves to the top", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"the top one stays", {"a", "b"}, "a", {"a", "b"}},
        {"blanks around it are dropped", {"a"}, "  b\t", {"b", "a"}},
        {"the eleventh falls off", ten, "11", {"11", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"a known one of ten keeps ten",
         ten,
         "10",
         {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"empty: unchanged", {"a"}, " ", {"a"}},
        {"a bar would come back as two items: unchanged", {"a"}, "x|y", {"a"}},
        {"letter case makes another item", {"Phone1"}, "phone1", {"phone1", "Phone1"}},
    };
    for (const auto& c : cases) {
        // The trace names the failing row of the table; the two printed lists alone would not.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WithRecent(c.list, c.item), c.expected);
    }
}

}  // namespace
}  // namespace quillet
