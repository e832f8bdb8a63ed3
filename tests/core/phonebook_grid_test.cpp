// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_grid.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

// Pins down the grid the other code edits: header labels in row 0, entry numbers in column 0 for
// rows 1 to 100, and a row count of 100 that leaves the header out.
TEST(PhonebookGridTest, LayoutHoldsHeadersAndAllHundredEntryNumbers) {
    PhonebookGrid grid;
    grid.InitLayout();
    EXPECT_EQ(grid.Cell(0, 0), "");
    EXPECT_EQ(grid.Cell(1, 0), "Naam");
    EXPECT_EQ(grid.Cell(2, 0), "Nummer");
    for (int n = 1; n <= 100; ++n) EXPECT_EQ(grid.Cell(0, n), std::to_string(n));
    EXPECT_EQ(grid.RowCount(), 100);
}

// The refused writes each miss a bound by one (column 3, row 101, column -1) and must not reach
// the observer, so one pair remains.
TEST(PhonebookGridTest, ObserverSeesEveryWriteAndOutsideCellsAreIgnored) {
    PhonebookGrid grid;
    std::vector<std::pair<int, int>> seen;
    grid.SetObserver([&](int c, int r) { seen.emplace_back(c, r); });
    grid.SetCell(1, 100, "Entry hundred");
    grid.SetCell(3, 1, "x");
    grid.SetCell(1, 101, "x");
    grid.SetCell(-1, 0, "x");
    EXPECT_EQ(grid.Cell(1, 100), "Entry hundred");
    EXPECT_EQ(grid.Cell(3, 1), "");
    EXPECT_EQ((seen), (std::vector<std::pair<int, int>>{{1, 100}}));
}

// The entries in use are the named rows 1..100: the header row and a number alone do not count,
// entry 100 does.
TEST(PhonebookGridTest, EntriesInUseCountsNamedRowsOneToHundred) {
    PhonebookGrid grid;
    grid.InitLayout();
    EXPECT_EQ(EntriesInUse(grid), 0);
    grid.SetCell(PhonebookGrid::kNameColumn, 1, "a");
    grid.SetCell(PhonebookGrid::kNumberColumn, 2, "1");
    grid.SetCell(PhonebookGrid::kNameColumn, 100, "z");
    // Rows 1 and 100 have names and row 2 just a number, so 2 is expected, not 3.
    EXPECT_EQ(EntriesInUse(grid), 2);
}

}  // namespace
}  // namespace quillet
