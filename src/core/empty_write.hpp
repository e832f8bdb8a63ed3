// SPDX-License-Identifier: GPL-3.0-or-later
// A write that would leave no entry on a telephone that holds some: one mistake (an empty grid
// after start, a load that failed) wipes the telephone's whole directory. Both faces ask the same
// rule: the window asks the user, the command line refuses unless told to go ahead.
#pragma once

#include "core/phonebook_grid.hpp"

namespace quillet {

// Entries 1..100 of grid that hold a name or a number.
int EntriesWithData(const PhonebookGrid& grid);

// The entries a write of toWrite would wipe from a telephone that holds held: held's entries
// when toWrite holds none, else 0 (nothing to ask).
int EntriesAnEmptyWriteWipes(const PhonebookGrid& held, const PhonebookGrid& toWrite);

}  // namespace quillet
