// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's row commands: insert, copy, paste, delete, remove empty rows and sort by name.
//
// They change only the name and number cells (columns 1 and 2) of the data rows 1..99. The
// header row 0, entry 100 (row 100 of the store) and the entry numbers in column 0 never change,
// so a moved name and number take the entry number of the row they land in. A row argument
// outside 1..99 does nothing.
#pragma once

#include <functional>
#include <string>

#include "core/phonebook_grid.hpp"

namespace quillet {

inline constexpr int kFirstDataRow = 1;
inline constexpr int kLastDataRow = 99;

// True for rows 1..99, the only rows the row commands act on.
bool IsDataRow(int row);

// The row commands a right click on a store row offers: insert and delete on any data row, copy
// on a data row with data, paste on a data row once a row has been copied.
struct EnabledRowCommands {
    bool insert = false;
    bool copy = false;
    bool paste = false;
    bool remove = false;
};
EnabledRowCommands RowCommandsFor(const PhonebookGrid& grid, int clickedRow,
                                  const std::string& copiedRow);

// True when the row's name, or else its number, holds a byte with a code above 32.
bool RowHasData(const PhonebookGrid& grid, int row);

// Moves rows row..98 down by one (row 99's content is lost, row 100 untouched) and empties row.
void InsertRow(PhonebookGrid& grid, int row);

// The row's name, ";" and number exactly as stored; empty for a row outside 1..99.
std::string CopyRow(const PhonebookGrid& grid, int row);

// Inserts an empty row first when the row is filled, then splits copiedRow at its first ";":
// the name gets the text before it, the number all of the text after it.
void PasteRow(PhonebookGrid& grid, int row, const std::string& copiedRow);

// Moves rows row+1..99 up by one and empties row 99; entry 100 is never pulled up.
void DeleteRow(PhonebookGrid& grid, int row);

// Deletes every blank data row that stands above a filled one; the filled rows keep their order.
void RemoveEmptyRows(PhonebookGrid& grid);

// Exchanges the names and numbers of two data rows.
void SwapRows(PhonebookGrid& grid, int a, int b);

// Removes empty rows, then bubble-sorts the n filled rows by name (bytes as unsigned codes,
// stable) in all n - 1 passes. afterSwap runs after every swap; it may change cells, and the
// sort goes on with what the cells then hold and with the n counted at the start.
void SortRows(PhonebookGrid& grid, const std::function<void()>& afterSwap);

}  // namespace quillet
