// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/grid_snapshot.hpp"

namespace quillet {

// Copies the grid's cells, compares them later and puts them back, with all three methods walking
// the same columns and store rows. A default-made snapshot holds empty texts, so before Take any
// filled cell counts as a difference and Restore would write it empty.
void GridSnapshot::Take(const PhonebookGrid& grid) {
    for (int col = 0; col < PhonebookGrid::kColCount; ++col)
        for (int row = 0; row < PhonebookGrid::kStoreRows; ++row)
            cells_[col][row] = grid.Cell(col, row);
}

bool GridSnapshot::Differs(const PhonebookGrid& grid) const {
    for (int col = 0; col < PhonebookGrid::kColCount; ++col)
        for (int row = 0; row < PhonebookGrid::kStoreRows; ++row)
            if (cells_[col][row] != grid.Cell(col, row)) return true;
    return false;
}

void GridSnapshot::Restore(PhonebookGrid& grid) const {
    for (int col = 0; col < PhonebookGrid::kColCount; ++col)
        for (int row = 0; row < PhonebookGrid::kStoreRows; ++row)
            if (grid.Cell(col, row) != cells_[col][row]) grid.SetCell(col, row, cells_[col][row]);
}

}  // namespace quillet
