// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's cells as they were at one moment, e.g. when they were last loaded, fetched, saved
// or written, to tell whether the grid holds edits made since.
#pragma once

#include <array>
#include <string>

#include "core/phonebook_grid.hpp"

namespace quillet {

class GridSnapshot {
public:
    GridSnapshot() = default;
    explicit GridSnapshot(const PhonebookGrid& grid) { Take(grid); }

    // Takes the cells as the grid holds them now.
    void Take(const PhonebookGrid& grid);
    // True when some cell of the grid differs from the snapshot.
    bool Differs(const PhonebookGrid& grid) const;
    // Puts the snapshot's cells back, writing only those that differ, so that the grid's
    // observer repaints only those.
    void Restore(PhonebookGrid& grid) const;
    const std::string& Cell(int col, int row) const { return cells_[col][row]; }

    bool operator==(const GridSnapshot&) const = default;

private:
    std::array<std::array<std::string, PhonebookGrid::kStoreRows>, PhonebookGrid::kColCount> cells_;
};

}  // namespace quillet
