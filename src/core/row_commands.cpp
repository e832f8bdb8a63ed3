// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/row_commands.hpp"

#include <algorithm>
#include <limits>

#include "core/text.hpp"

namespace quillet {
namespace {

// Edits the name and number cells of the phonebook grid's data rows. The grid holds the only
// state; a copied row travels as plain text from CopyRow to PasteRow. Insert and delete shift rows
// and blank the one set free, and paste and the removal of empty rows build on them. The sort
// closes the gaps first, then swaps neighbours in place.
bool HasVisibleByte(const std::string& s) { return !Trim(s).empty(); }

// Copies name, then number, of row `from` into row `to`.
void MoveRow(PhonebookGrid& grid, int from, int to) {
    grid.SetCell(PhonebookGrid::kNameColumn, to, grid.Cell(PhonebookGrid::kNameColumn, from));
    grid.SetCell(PhonebookGrid::kNumberColumn, to, grid.Cell(PhonebookGrid::kNumberColumn, from));
}

void EmptyRow(PhonebookGrid& grid, int row) {
    grid.SetCell(PhonebookGrid::kNameColumn, row, "");
    grid.SetCell(PhonebookGrid::kNumberColumn, row, "");
}

// Strict byte order with bytes taken as unsigned codes; a prefix comes before the longer text.
bool NameGreater(const std::string& a, const std::string& b) {
    // Greater is less with the sides exchanged, hence b before a. Without the casts a byte such as
    // 0xE9 would be negative where char is signed, and sort before "A".
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

bool IsDataRow(int row) { return row >= kFirstDataRow && row <= kLastDataRow; }

EnabledRowCommands RowCommandsFor(const PhonebookGrid& grid, int clickedRow,
                                  const std::string& copiedRow) {
    if (!IsDataRow(clickedRow)) return {};
    return {.insert = true,
            .copy = RowHasData(grid, clickedRow),
            .paste = !copiedRow.empty(),
            .remove = true};
}

bool RowHasData(const PhonebookGrid& grid, int row) {
    return HasVisibleByte(grid.Cell(PhonebookGrid::kNameColumn, row)) ||
           HasVisibleByte(grid.Cell(PhonebookGrid::kNumberColumn, row));
}

void InsertRow(PhonebookGrid& grid, int row) {
    if (!IsDataRow(row)) return;
    // Works from the bottom up, so each row is copied before it is overwritten: for row 97, 98
    // goes to 99, then 97 to 98.
    for (int i = kLastDataRow - 1; i >= row; --i) MoveRow(grid, i, i + 1);
    EmptyRow(grid, row);
}

std::string CopyRow(const PhonebookGrid& grid, int row) {
    if (!IsDataRow(row)) return {};
    return grid.Cell(PhonebookGrid::kNameColumn, row) + ";" +
           grid.Cell(PhonebookGrid::kNumberColumn, row);
}

void PasteRow(PhonebookGrid& grid, int row, const std::string& copiedRow) {
    if (!IsDataRow(row)) return;
    if (RowHasData(grid, row)) InsertRow(grid, row);
    // "Jan;123" gives p = 4: three bytes from 1 for the name, the rest from 5 for the number.
    // Without a ";" p is 0, so the count of -1 leaves the name empty and the number takes the
    // whole text.
    const int p = Pos(";", copiedRow);
    grid.SetCell(PhonebookGrid::kNameColumn, row, Copy(copiedRow, 1, p - 1));
    grid.SetCell(PhonebookGrid::kNumberColumn, row,
                 Copy(copiedRow, p + 1, std::numeric_limits<int>::max()));
}

void DeleteRow(PhonebookGrid& grid, int row) {
    if (!IsDataRow(row)) return;
    // Top down, the reverse of InsertRow, so that no row is overwritten before it has moved up.
    for (int i = row + 1; i <= kLastDataRow; ++i) MoveRow(grid, i, i - 1);
    EmptyRow(grid, kLastDataRow);
}

void RemoveEmptyRows(PhonebookGrid& grid) {
    bool filledSeen = false;
    // Going upwards, a deletion at r shifts only rows that were already looked at, so none is
    // skipped.
    for (int r = kLastDataRow; r >= kFirstDataRow; --r) {
        if (RowHasData(grid, r)) {
            filledSeen = true;
        } else if (filledSeen) {
            DeleteRow(grid, r);
        }
    }
}

void SwapRows(PhonebookGrid& grid, int a, int b) {
    if (!IsDataRow(a) || !IsDataRow(b)) return;
    // Row a is saved first because MoveRow overwrites it.
    const std::string name = grid.Cell(PhonebookGrid::kNameColumn, a);
    const std::string number = grid.Cell(PhonebookGrid::kNumberColumn, a);
    MoveRow(grid, b, a);
    grid.SetCell(PhonebookGrid::kNameColumn, b, name);
    grid.SetCell(PhonebookGrid::kNumberColumn, b, number);
}

void SortRows(PhonebookGrid& grid, const std::function<void()>& afterSwap) {
    RemoveEmptyRows(grid);
    // With the gaps closed, the first row without data ends the list, so n is both the count and
    // the last filled row.
    int n = 0;
    while (n < kLastDataRow && RowHasData(grid, n + 1)) ++n;
    if (n < 2) return;
    for (int pass = 1; pass < n; ++pass) {
        for (int i = 1; i < n; ++i) {
            // Names are read afresh for every comparison: the hook may have edited them.
            if (NameGreater(grid.Cell(PhonebookGrid::kNameColumn, i),
                            grid.Cell(PhonebookGrid::kNameColumn, i + 1))) {
                SwapRows(grid, i, i + 1);
                // Calling an empty std::function throws, so a caller may pass none.
                if (afterSwap) afterSwap();
            }
        }
    }
}

}  // namespace quillet
