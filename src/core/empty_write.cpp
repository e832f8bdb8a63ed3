// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/empty_write.hpp"

#include <algorithm>

namespace quillet {
namespace {

// A blank, a control character or the code page's no-break space: nothing shows.
bool ShowsNothing(char c) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass the <= 0x20 test,
    // making an accented letter count as blank.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || byte == 0xA0;
}

}  // namespace

// Tests plain emptiness, so a name of blanks counts as data here, unlike in EntriesAPostKeeps.
int EntriesWithData(const PhonebookGrid& grid) {
    int entries = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        if (!grid.Cell(PhonebookGrid::kNameColumn, row).empty() ||
            !grid.Cell(PhonebookGrid::kNumberColumn, row).empty()) {
            ++entries;
        }
    }
    return entries;
}

int EntriesAPostKeeps(const PhonebookGrid& grid) {
    int entries = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const std::string& name = grid.Cell(PhonebookGrid::kNameColumn, row);
        // all_of is true for an empty name, so a row with only a number is not counted.
        if (!std::all_of(name.begin(), name.end(), ShowsNothing)) ++entries;
    }
    return entries;
}

// With 40 entries held, writing only nameless numbers gives 40; a single readable name in toWrite
// gives 0.
int EntriesAnEmptyWriteWipes(const PhonebookGrid& held, const PhonebookGrid& toWrite) {
    return EntriesAPostKeeps(toWrite) == 0 ? EntriesWithData(held) : 0;
}

}  // namespace quillet
