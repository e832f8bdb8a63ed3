// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/empty_write.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks how many entries of a held grid would be lost by writing another grid over it, a count
// that is nonzero only when the grid to write has no entries at all. The table's cases build both
// grids with Grid, which lays out a fresh grid and fills just the listed rows, and one loop
// compares the counts.
PhonebookGrid Grid(std::initializer_list<std::tuple<int, const char*, const char*>> entries) {
    PhonebookGrid grid;
    grid.InitLayout();
    for (const auto& [row, name, number] : entries) {
        grid.SetCell(PhonebookGrid::kNameColumn, row, name);
        grid.SetCell(PhonebookGrid::kNumberColumn, row, number);
    }
    return grid;
}

// An entry counts when its name or its number is filled, so row 7 with only "203" gives 1. One
// filled cell in toWrite, even entry 100 with just "9", brings the result to 0, although entry 1
// of held is empty there.
TEST(EmptyWrite, OnlyAnEmptyDirectoryOverEntriesIsCaught) {
    const struct {
        const char* label;
        PhonebookGrid held, toWrite;
        int wiped;
    } cases[] = {
        {"empty over empty", Grid({}), Grid({}), 0},
        {"empty over entries 1 and 100", Grid({{1, "Jan", "201"}, {100, "Piet", "202"}}), Grid({}),
         2},
        {"empty over entry 100 alone", Grid({{100, "Piet", "202"}}), Grid({}), 1},
        {"empty over a number without a name", Grid({{7, "", "203"}}), Grid({}), 1},
        {"empty over a name without a number", Grid({{7, "Jan", ""}}), Grid({}), 1},
        {"entry 1 over entries", Grid({{1, "Jan", "201"}, {2, "Piet", "202"}}),
         Grid({{1, "Jan", "201"}}), 0},
        {"only entry 100 over entries", Grid({{1, "Jan", "201"}}), Grid({{100, "", "9"}}), 0},
        {"a number alone over entries", Grid({{1, "Jan", "201"}}), Grid({{50, "", "9"}}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntriesAnEmptyWriteWipes(c.held, c.toWrite), c.wiped) << c.label;
    }
}

}  // namespace
}  // namespace quillet
