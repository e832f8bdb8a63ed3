// SPDX-License-Identifier: GPL-3.0-or-later
// The phonebook grid's cell store: 3 columns by rows 0..100 of byte strings.
//
// Row 0 is the header, column 0 the entry number. Rows 1..99 are visible; entry 100 lives in
// row 100 of the store and is written and read like any row, but no view shows it. Every write
// goes through SetCell, which tells the observer so that a view can repaint the cell.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace quillet {

class PhonebookGrid {
public:
    static constexpr int kColCount = 3;
    static constexpr int kRowCount = 100;   // rows shown, header included
    static constexpr int kStoreRows = 101;  // rows 0..100
    static constexpr int kEntries = 100;

    // Columns: the entry number (also the header column), the name and the telephone number.
    static constexpr int kEntryColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kNumberColumn = 2;

    using Observer = std::function<void(int col, int row)>;

    PhonebookGrid();

    // Text of a cell; a cell outside the store reads as empty.
    const std::string& Cell(int col, int row) const;
    // Writes a cell and tells the observer; a cell outside the store is ignored.
    void SetCell(int col, int row, std::string text);

    int RowCount() const { return kRowCount; }
    int ColCount() const { return kColCount; }

    // Header texts "Naam" and "Nummer" and the entry numbers 1..100 in column 0.
    void InitLayout();

    void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    std::array<std::array<std::string, kStoreRows>, kColCount> cells_;
    Observer observer_;
};

// Rows 1..100 with a name: the entries a write keeps.
int EntriesInUse(const PhonebookGrid& grid);

}  // namespace quillet

namespace quillet {

// The directory form's field name of each entry, indexed 1..100 (index 0 unused); each name is
// kept to its first 10 characters.
using FieldNameArray = std::array<std::string, PhonebookGrid::kEntries + 1>;
inline constexpr std::size_t kFieldNameMax = 10;

}  // namespace quillet
