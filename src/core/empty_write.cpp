// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/empty_write.hpp"

namespace quillet {

int EntriesWithData(const PhonebookGrid& grid) {
    int entries = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        // A row with both cells filled counts once, and a cell holding one blank counts as data.
        if (!grid.Cell(PhonebookGrid::kNameColumn, row).empty() ||
            !grid.Cell(PhonebookGrid::kNumberColumn, row).empty()) {
            ++entries;
        }
    }
    return entries;
}

int EntriesAnEmptyWriteWipes(const PhonebookGrid& held, const PhonebookGrid& toWrite) {
    // A single entry in toWrite gives 0, even against 50 held; two empty grids also give 0.
    return EntriesWithData(toWrite) == 0 ? EntriesWithData(held) : 0;
}

}  // namespace quillet
