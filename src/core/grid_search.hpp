// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an entry of the directory by a piece of its name or number.
#pragma once

#include <string_view>

#include "core/phonebook_grid.hpp"

namespace quillet {

// True when the entry's name or number holds text (UTF-8), letter case ignored. Empty text is
// held by no entry.
bool EntryHolds(const PhonebookGrid& grid, int row, std::string_view text);

// The first of rows after, after + 1, ... lastRow, then 1 .. after (wrapping round) whose entry
// holds text; 0 when none does. Rows are 1..lastRow (the rows a view shows).
int FindNextEntry(const PhonebookGrid& grid, int after, std::string_view text, int lastRow);

}  // namespace quillet
