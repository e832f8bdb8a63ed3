// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_grid.hpp"

namespace quillet {

// Stores the cells by column, then row, and checks both indices on every access, so a bad index
// never reaches the arrays.
PhonebookGrid::PhonebookGrid() = default;

const std::string& PhonebookGrid::Cell(int col, int row) const {
    // Static, because the returned reference must outlive the call.
    static const std::string kEmpty;
    if (col < 0 || col >= kColCount || row < 0 || row >= kStoreRows) return kEmpty;
    return cells_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

void PhonebookGrid::SetCell(int col, int row, std::string text) {
    if (col < 0 || col >= kColCount || row < 0 || row >= kStoreRows) return;
    cells_[static_cast<size_t>(col)][static_cast<size_t>(row)] = std::move(text);
    // Called after the store, so an observer reading the cell back gets the new text.
    if (observer_) observer_(col, row);
}

void PhonebookGrid::InitLayout() {
    SetCell(kNameColumn, 0, "Naam");
    SetCell(kNumberColumn, 0, "Nummer");
    for (int n = 1; n <= kEntries; ++n) SetCell(kEntryColumn, n, std::to_string(n));
}

int EntriesInUse(const PhonebookGrid& grid) {
    int entries = 0;
    // Starts below the header, whose "Naam" would otherwise count as an entry.
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        if (!grid.Cell(PhonebookGrid::kNameColumn, row).empty()) ++entries;
    }
    return entries;
}

}  // namespace quillet
