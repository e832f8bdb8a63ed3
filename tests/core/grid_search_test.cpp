// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/grid_search.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks the search for an entry whose name or number contains a text, and the walk from one match
// to the next. Directory fills only rows 2, 5 and 9, and the row numbers the tests expect rest on
// that layout.
PhonebookGrid Directory() {
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(1, 2, "Jan de Vries");
    grid.SetCell(2, 2, "0201234567");
    grid.SetCell(1, 5, "\xC9mile Z\xD6LLER");  // Émile ZÖLLER
    grid.SetCell(2, 5, "101@10.0.0.1");
    grid.SetCell(1, 9, "Receptie");
    grid.SetCell(2, 9, "200");
    return grid;
}

// The grid holds one byte per letter (C9 for É) while the searched text is UTF-8 (C3 A9 for é), so
// a match has to bridge the encoding as well as the letter case.
TEST(EntryHolds, NameOrNumberLetterCaseIgnored) {
    const PhonebookGrid grid = Directory();
    const struct {
        int row;
        const char* text;
        bool holds;
    } cases[] = {
        {2, "vries", true},
        {2, "DE V", true},
        {2, "1234", true},
        {5, "\xC3\xA9mile", true},   // "émile" matches "Émile"
        {5, "z\xC3\xB6ller", true},  // "zöller" matches "ZÖLLER"
        {5, "@10.0", true},
        {9, "receptie", true},
        {9, "2001", false},
        {2, "", false},
        {3, "a", false},  // an empty entry holds nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryHolds(grid, c.row, c.text), c.holds) << c.row << " " << c.text;
}

// The search begins at the row following "after" and reaches that row itself last, which is why
// "jan" from row 2 finds row 2 again. The result is 0 when nothing matches and for an empty text.
TEST(FindNextEntry, SearchesOnFromARowAndWrapsRound) {
    const PhonebookGrid grid = Directory();
    const struct {
        int after;
        const char* text;
        int found;
    } cases[] = {
        {0, "e", 2},    {2, "e", 5},    {5, "e", 9},      {9, "e", 2},  // wraps round past the last
        {2, "jan", 2},  // the only match: itself again
        {50, "200", 9}, {99, "200", 9}, {1, "nobody", 0}, {4, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNextEntry(grid, c.after, c.text, 99), c.found) << c.after << " " << c.text;
}

// The last argument is the highest row searched: with 99, row 100 is passed over although it holds
// the text.
TEST(FindNextEntry, EntryHundredIsOutsideTheShownRows) {
    PhonebookGrid grid = Directory();
    grid.SetCell(1, 100, "Verborgen");
    EXPECT_EQ(FindNextEntry(grid, 0, "verborgen", 99), 0);
}

}  // namespace
}  // namespace quillet
