// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/empty_write.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks the count of held entries that would be lost when a directory with no readable name is
// written over them. Each case builds the held and the new directory from row, name and number,
// passes both to EntriesAnEmptyWriteWipes and compares the result with the expected count. A 0
// means either that the new directory has a readable name or that nothing was held.
PhonebookGrid Grid(std::initializer_list<std::tuple<int, const char*, const char*>> entries) {
    PhonebookGrid grid;
    grid.InitLayout();
    for (const auto& [row, name, number] : entries) {
        grid.SetCell(PhonebookGrid::kNameColumn, row, name);
        grid.SetCell(PhonebookGrid::kNumberColumn, row, number);
    }
    return grid;
}

TEST(EmptyWrite, OnlyAnEmptyDirectoryOverEntriesIsCaught) {
    // The two sides are judged differently: a held row counts when it has a name or a number, but
    // a row to write counts only through its name. A write that drops just some of the entries
    // gives 0, as with entry 1 over entries 1 and 2.
    const struct {
        const char* label;
        PhonebookGrid held, toWrite;
        // Counts rows of held, not of toWrite: blank names in rows 1, 2, 3 and 100 over one entry
        // give 1.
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
        {"only entry 100 over entries", Grid({{1, "Jan", "201"}}), Grid({{100, "Piet", ""}}), 0},
        {"only entry 1 over entries", Grid({{100, "Jan", "201"}}), Grid({{1, "P", ""}}), 0},
        // The telephone keeps no entry without a name: numbers alone post an empty directory.
        {"a number alone over entries", Grid({{1, "Jan", "201"}}), Grid({{50, "", "9"}}), 1},
        {"numbers in 1 and 100 over entries", Grid({{1, "Jan", "201"}, {2, "Piet", "202"}}),
         Grid({{1, "", "201"}, {100, "", "202"}}), 2},
        // Names of blanks leave nothing anyone can read.
        {"a blank name over entries", Grid({{1, "Jan", "201"}}), Grid({{1, " ", "201"}}), 1},
        {"blanks, a tab and a no-break space", Grid({{1, "Jan", "201"}}),
         Grid({{1, "   ", "1"}, {2, "\t", "2"}, {3, "\xA0", "3"}, {100, " \r\n", "4"}}), 1},
        {"a name between blanks", Grid({{1, "Jan", "201"}}), Grid({{1, " J ", ""}}), 0},
        {"a name of one character in 100", Grid({{1, "Jan", "201"}}), Grid({{100, ".", ""}}), 0},
        {"numbers alone over empty", Grid({}), Grid({{1, "", "201"}}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntriesAnEmptyWriteWipes(c.held, c.toWrite), c.wiped) << c.label;
    }
}

}  // namespace
}  // namespace quillet
