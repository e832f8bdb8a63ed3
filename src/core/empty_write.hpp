// SPDX-License-Identifier: GPL-3.0-or-later
// A write that would leave no entry on a telephone that holds some: one mistake (an empty grid
// after start, a load that failed, a file of numbers without names) wipes the telephone's whole
// directory. Both faces ask the same rule: the window asks the user, the command line refuses
// unless told to go ahead.
#pragma once

#include "core/phonebook_grid.hpp"

namespace quillet {

// Entries 1..100 of grid that hold a name or a number.
int EntriesWithData(const PhonebookGrid& grid);

// Entries 1..100 that a post of grid leaves on the telephone: the rows whose name holds more
// than blanks. A row without a name is posted as an empty entry (the telephone keeps no entry
// without a name), and a name of blanks leaves nothing anyone can read.
int EntriesAPostKeeps(const PhonebookGrid& grid);

// The entries a write of toWrite would wipe from a telephone that holds held: held's entries
// when the post of toWrite keeps none, else 0 (nothing to ask).
int EntriesAnEmptyWriteWipes(const PhonebookGrid& held, const PhonebookGrid& toWrite);

}  // namespace quillet
