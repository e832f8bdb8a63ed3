// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/row_commands.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quillet {
namespace {

using Row = std::pair<std::string, std::string>;  // name, number
using Rows = std::map<int, Row>;                  // row -> content; rows not listed are empty

// Rows from..to filled with "Name <i>" / "<i>".
Rows Filled(int from, int to) {
    Rows rows;
    for (int i = from; i <= to; ++i) rows[i] = {"Name " + std::to_string(i), std::to_string(i)};
    return rows;
}

// The rows come in by value, so shared tables such as kAll stay as they are. A row in both maps
// takes the content from changes.
Rows With(Rows rows, const Rows& changes) {
    for (const auto& [row, content] : changes) rows[row] = content;
    return rows;
}

// Numbers that are not in the map are passed over, so a case may name a row that is already gone.
Rows Without(Rows rows, std::initializer_list<int> gone) {
    for (int row : gone) rows.erase(row);
    return rows;
}

// A grid with its layout and the given rows.
PhonebookGrid MakeGrid(const Rows& rows) {
    PhonebookGrid grid;
    // Puts in the headings and entry numbers that ExpectGrid looks for; the loop below writes only
    // names and numbers.
    grid.InitLayout();
    for (const auto& [row, content] : rows) {
        grid.SetCell(1, row, content.first);
        grid.SetCell(2, row, content.second);
    }
    return grid;
}

// Checks rows 1..100 against the expectation, and that the header row and column 0 are intact.
void ExpectGrid(const PhonebookGrid& grid, const Rows& expected) {
    EXPECT_EQ(grid.Cell(0, 0), "");
    EXPECT_EQ(grid.Cell(1, 0), "Naam");
    EXPECT_EQ(grid.Cell(2, 0), "Nummer");
    for (int r = 1; r <= 100; ++r) {
        const auto it = expected.find(r);
        // A row that is not listed must be empty, not merely ignored, so a row left behind by a
        // move or delete is caught.
        const Row want = it == expected.end() ? Row{} : it->second;
        EXPECT_EQ(grid.Cell(0, r), std::to_string(r)) << "entry number of row " << r;
        EXPECT_EQ(grid.Cell(1, r), want.first) << "name of row " << r;
        EXPECT_EQ(grid.Cell(2, r), want.second) << "number of row " << r;
    }
}

struct CommandCase {
    const char* label;
    Rows before;
    std::function<void(PhonebookGrid&)> command;
    Rows after;
};

// GoogleTest finds this by the argument's type; without it a failure would print the raw bytes of
// the struct.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }

class RowCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RowCommandTest, ChangesOnlyNamesAndNumbersOfDataRows) {
    const CommandCase& c = GetParam();
    PhonebookGrid grid = MakeGrid(c.before);
    // Set after MakeGrid, so the writes for the layout and for entry 100 are not judged. From here
    // each reported write must stay within columns 1 to 2 and rows 1 to 99, which also catches a
    // heading overwritten with its own text, something the comparison afterwards could not see.
    grid.SetObserver([](int col, int row) {
        EXPECT_TRUE(col >= 1 && col <= 2 && row >= 1 && row <= 99)
            << "write to column " << col << ", row " << row;
    });
    c.command(grid);
    ExpectGrid(grid, c.after);
}

// Entry 100 has a text of its own form, so if a command pulled it up into row 99 it could not pass
// for one of the other names.
const Rows kAll = With(Filled(1, 99), {{100, {"Entry 100", "100"}}});

// Works out the expected rows after a move of from..to by the given step. Shifted(kAll, 40, 98, 1)
// empties row 40, puts "Name 40" to "Name 98" in rows 41 to 99, and so loses the old row 99. A
// source row that is not listed does not clear a target outside from..to; the cases here start
// from kAll, where every row is filled.
Rows Shifted(const Rows& rows, int from, int to, int by) {
    Rows out = rows;
    // Erasing is finished before anything is written: in a single loop with a step of 1, each
    // round would erase the row that the round before had just filled.
    for (int r = from; r <= to; ++r) out.erase(r);
    for (int r = from; r <= to; ++r) {
        const auto it = rows.find(r);
        // Content is read from the untouched rows, never from out, so no row is carried along
        // twice. Targets outside 1 to 99 are dropped, which keeps entry 100 out of every move.
        if (it != rows.end() && r + by >= 1 && r + by <= 99) out[r + by] = it->second;
    }
    return out;
}

// The cases copy kAll while this table is built, so kAll has to stay above it: globals in one file
// are set up from top to bottom.
const std::vector<CommandCase> kCommandCases = {
    {"InsertOnRow1WithAllFilled", kAll, [](PhonebookGrid& g) { InsertRow(g, 1); },
     Without(Shifted(kAll, 1, 98, 1), {1})},
    {"InsertOnRow99", kAll, [](PhonebookGrid& g) { InsertRow(g, 99); }, Without(kAll, {99})},
    {"InsertInTheMiddleLosesRow99", kAll, [](PhonebookGrid& g) { InsertRow(g, 40); },
     Without(Shifted(kAll, 40, 98, 1), {40})},
    {"PasteOntoBlankRowMovesNothing", Without(Filled(1, 10), {5}),
     [](PhonebookGrid& g) { PasteRow(g, 5, "Copied;555"); },
     With(Without(Filled(1, 10), {5}), {{5, {"Copied", "555"}}})},
    {"PasteOntoRowOfSpacesOverwritesIt", With(Filled(1, 3), {{2, {"  ", " "}}}),
     [](PhonebookGrid& g) { PasteRow(g, 2, "Copied;555"); },
     With(Filled(1, 3), {{2, {"Copied", "555"}}})},
    {"PasteOntoFilledRowInsertsFirst", kAll, [](PhonebookGrid& g) { PasteRow(g, 5, "Copied;555"); },
     With(Shifted(kAll, 5, 98, 1), {{5, {"Copied", "555"}}})},
    {"PasteOntoFilledRow99ReplacesIt", kAll,
     [](PhonebookGrid& g) { PasteRow(g, 99, "Copied;555"); },
     With(kAll, {{99, {"Copied", "555"}}})},
    {"PasteKeepsBlanksOfTheCopy",
     {},
     [](PhonebookGrid& g) { PasteRow(g, 1, " A ; 1 "); },
     {{1, {" A ", " 1 "}}}},
    {"CopiedNameWithSemicolonSplitsAtTheFirstOne",
     {{3, {"Van;Dam", "0612"}}},
     [](PhonebookGrid& g) { PasteRow(g, 10, CopyRow(g, 3)); },
     {{3, {"Van;Dam", "0612"}}, {10, {"Van", "Dam;0612"}}}},
    {"PasteGivesTheSnapshotOfTheCopy",
     Filled(1, 3),
     [](PhonebookGrid& g) {
         // The copy is a string taken before the edit and the delete, so row 10 gets "Name 2" and
         // not "Changed". Deleting row 2 moves "Name 3" up into its place.
         const std::string copied = CopyRow(g, 2);
         g.SetCell(1, 2, "Changed");
         DeleteRow(g, 2);
         PasteRow(g, 10, copied);
     },
     {{1, {"Name 1", "1"}}, {2, {"Name 3", "3"}}, {10, {"Name 2", "2"}}}},
    {"DeleteRow99EmptiesOnlyRow99", kAll, [](PhonebookGrid& g) { DeleteRow(g, 99); },
     Without(kAll, {99})},
    {"DeleteRowPullsRowsUpButNotEntry100", kAll, [](PhonebookGrid& g) { DeleteRow(g, 5); },
     Without(Shifted(kAll, 6, 99, -1), {99})},
    {"RemoveEmptyRowsClosesGaps",
     {{2, {"B", "2"}}, {5, {"", "5"}}, {7, {"G", ""}}, {100, {"E", "100"}}},
     [](PhonebookGrid& g) { RemoveEmptyRows(g); },
     {{1, {"B", "2"}}, {2, {"", "5"}}, {3, {"G", ""}}, {100, {"E", "100"}}}},
    {"RemoveEmptyRowsDropsBlankRowsBetweenButKeepsThoseBelow",
     {{1, {"A", "1"}}, {2, {"  ", " "}}, {3, {"\t", "\x01"}}, {4, {"D", "4"}}, {6, {"   ", ""}}},
     [](PhonebookGrid& g) { RemoveEmptyRows(g); },
     {{1, {"A", "1"}}, {2, {"D", "4"}}, {4, {"   ", ""}}}},
    {"SortOrdersByUnsignedBytes",
     {{1, {"bob", "1"}},
      {2, {"Bob", "2"}},
      {3, {" zed", "3"}},
      {4, {"", "4"}},
      {5, {"\xE9mile", "5"}},
      {6, {"alice", "6"}},
      {7, {"Zoe", "7"}},
      {8, {"10", "8"}},
      {9, {"2", "9"}},
      {10, {"Bo", "10"}},
      {11, {"\x80uro", "11"}}},
     [](PhonebookGrid& g) { SortRows(g, {}); },
     {{1, {"", "4"}},
      {2, {" zed", "3"}},
      {3, {"10", "8"}},
      {4, {"2", "9"}},
      {5, {"Bo", "10"}},
      {6, {"Bob", "2"}},
      {7, {"Zoe", "7"}},
      {8, {"alice", "6"}},
      {9, {"bob", "1"}},
      {10, {"\x80uro", "11"}},
      {11, {"\xE9mile", "5"}}}},
    {"SortIsStableForEqualNames",
     {{1, {"Jan", "1"}},
      {2, {"Anna", "2"}},
      {3, {"Jan", "3"}},
      {4, {"Anna", "4"}},
      {5, {"Jan", "5"}}},
     [](PhonebookGrid& g) { SortRows(g, {}); },
     {{1, {"Anna", "2"}},
      {2, {"Anna", "4"}},
      {3, {"Jan", "1"}},
      {4, {"Jan", "3"}},
      {5, {"Jan", "5"}}}},
    {"SortRemovesEmptyRowsFirst",
     {{3, {"B", "2"}}, {8, {"A", "1"}}, {9, {" ", ""}}},
     [](PhonebookGrid& g) { SortRows(g, {}); },
     {{1, {"A", "1"}}, {2, {"B", "2"}}, {3, {" ", ""}}}},
    {"SortOfOneRowOnlyRemovesEmptyRows",
     {{5, {"Z", "1"}}},
     [](PhonebookGrid& g) { SortRows(g, {}); },
     {{1, {"Z", "1"}}}},
    // Names "Name 198" .. "Name 100" above row 100's "A", which would sort first.
    {"SortOfAll99RowsLeavesEntry100",
     [] {
         Rows rows = {{100, {"A", "100"}}};
         for (int i = 1; i <= 99; ++i) {
             // i = 1 gives 198 and i = 99 gives 100. All keys have three digits, so byte order and
             // number order agree, and the rows start in fully reversed order.
             const std::string key = std::to_string(199 - i);
             rows[i] = {"Name " + key, key};
         }
         return rows;
     }(),
     [](PhonebookGrid& g) { SortRows(g, {}); },
     [] {
         Rows rows = {{100, {"A", "100"}}};
         for (int i = 1; i <= 99; ++i) {
             // The sorted result counts up instead: row 1 gets 100 and row 99 gets 198.
             const std::string key = std::to_string(99 + i);
             rows[i] = {"Name " + key, key};
         }
         return rows;
     }()},
    {"SwapRowsExchangesNameAndNumber",
     Filled(1, 2),
     [](PhonebookGrid& g) { SwapRows(g, 1, 2); },
     {{1, {"Name 2", "2"}}, {2, {"Name 1", "1"}}}},
    {"RowsOutsideTheDataRowsDoNothing", kAll,
     [](PhonebookGrid& g) {
         // 0 and 100 lie directly beside the data rows, where a limit that is off by one would
         // show. SwapRows gets the bad row once as its first and once as its second argument, each
         // time with a valid partner that must not change either.
         for (int row : {-1, 0, 100, 101, 1000}) {
             InsertRow(g, row);
             PasteRow(g, row, "X;1");
             DeleteRow(g, row);
             SwapRows(g, row, 1);
             SwapRows(g, 99, row);
         }
     },
     kAll},
};

INSTANTIATE_TEST_SUITE_P(Commands, RowCommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Bytes up to 32 count as blank: 0x01, 0x1F, tab, line ends and the space. 0x7F (127) and 0xA0
// (160) make a row filled. 0xA0 would be -96 in a signed char and pass for blank, so the bytes
// have to be compared as unsigned.
TEST(RowHasDataTest, ABytAbove32InNameOrNumberMakesARowFilled) {
    const struct {
        std::string name, number;
        bool filled;
    } cases[] = {
        {"", "", false},   {"   ", "\t", false}, {"\x01\x1F ", " \r\n", false}, {"x", "", true},
        {"", " 5 ", true}, {"\xA0", "", true},   {"  a  ", "  ", true},         {"\x7F", "", true},
    };
    for (const auto& c : cases) {
        PhonebookGrid grid = MakeGrid({{4, {c.name, c.number}}});
        EXPECT_EQ(RowHasData(grid, 4), c.filled) << "name '" << c.name << "' number '" << c.number;
    }
}

TEST(RowCommandsForTest, OffersCommandsOnDataRowsOnly) {
    const PhonebookGrid grid = MakeGrid({{3, {"Jan", "06"}}, {100, {"E", "100"}}});
    // Insert and remove depend on the row number alone, copy also needs data in the row, and paste
    // needs a copied text that is not empty. The ";" of a blank row is one character long, so it
    // counts as something copied.
    const struct {
        int row;
        std::string copied;
        bool insert, copy, paste, remove;
    } cases[] = {
        {3, "", true, true, false, true},         // filled row, nothing copied
        {3, "A;1", true, true, true, true},       // filled row, something copied
        {4, "A;1", true, false, true, true},      // blank row: nothing to copy
        {4, ";", true, false, true, true},        // a copied blank row still pastes
        {0, "A;1", false, false, false, false},   // header row
        {-1, "A;1", false, false, false, false},  // no cell hit
        {100, "A;1", false, false, false, false},
    };
    for (const auto& c : cases) {
        const EnabledRowCommands enabled = RowCommandsFor(grid, c.row, c.copied);
        // Rows 3 and 4 each occur twice in the table, so the message gives the copied text as well
        // as the row.
        EXPECT_EQ(enabled.insert, c.insert) << c.row << " '" << c.copied << "'";
        EXPECT_EQ(enabled.copy, c.copy) << c.row << " '" << c.copied << "'";
        EXPECT_EQ(enabled.paste, c.paste) << c.row << " '" << c.copied << "'";
        EXPECT_EQ(enabled.remove, c.remove) << c.row << " '" << c.copied << "'";
    }
}

TEST(CopyRowTest, JoinsNameAndNumberUntrimmed) {
    const PhonebookGrid grid = MakeGrid({{7, {" Jan ", " 06 "}}, {100, {"E", "100"}}});
    EXPECT_EQ(CopyRow(grid, 7), " Jan ; 06 ");
    // A blank data row gives ";" while a row outside the data gives an empty string.
    // RowCommandsFor relies on that difference: it offers paste after the first and not after the
    // second.
    EXPECT_EQ(CopyRow(grid, 8), ";");
    EXPECT_EQ(CopyRow(grid, 0), "");
    EXPECT_EQ(CopyRow(grid, 100), "");
}

TEST(SortRowsTest, CallsTheHookAfterEverySwap) {
    // Five rows in reverse order: a bubble sort swaps once per inverted pair, 10 times.
    PhonebookGrid grid = MakeGrid(
        {{1, {"E", "5"}}, {2, {"D", "4"}}, {3, {"C", "3"}}, {4, {"B", "2"}}, {5, {"A", "1"}}});
    int calls = 0;
    SortRows(grid, [&] { ++calls; });
    EXPECT_EQ(calls, 10);
    ExpectGrid(
        grid,
        {{1, {"A", "1"}}, {2, {"B", "2"}}, {3, {"C", "3"}}, {4, {"D", "4"}}, {5, {"E", "5"}}});

    // Already sorted: all passes run, nothing is swapped.
    calls = 0;
    // The hook belongs to swaps, not to passes or comparisons, so a sorted grid must leave the
    // count at 0.
    SortRows(grid, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(SortRowsTest, GoesOnWithCellsEditedByTheHookAndTheCountFromItsStart) {
    PhonebookGrid grid = MakeGrid({{1, {"C", "c"}}, {2, {"B", "b"}}, {3, {"A", "a"}}});
    int calls = 0;
    SortRows(grid, [&] {
        if (++calls == 1) {
            // After the first swap (B C A): edit a name still to be compared, and fill a row
            // below the three that were counted when the sort started.
            grid.SetCell(1, 3, "0");
            // "!" is byte 33 and sorts before "0" (48), so if row 4 were taken into the sort it
            // would end up on top. Staying in row 4 shows that the count was fixed at the start.
            grid.SetCell(1, 4, "!");
            grid.SetCell(2, 4, "x");
        }
    });
    // The first swap turns C B A into B C A, and the hook makes that B C 0. Then C and "0" swap,
    // giving B 0 C, and the next pass swaps B and "0", giving 0 B C: three calls. The number "a"
    // stays with the edited name, so the sort must read the cells anew and not work on names it
    // fetched earlier.
    EXPECT_EQ(calls, 3);
    ExpectGrid(grid, {{1, {"0", "a"}}, {2, {"B", "b"}}, {3, {"C", "c"}}, {4, {"!", "x"}}});
}

}  // namespace
}  // namespace quillet
