// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/grid_search.hpp"

#include <unicode/unistr.h>

#include <string>

#include "core/cp1252.hpp"

namespace quillet {

namespace {

icu::UnicodeString Folded(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.foldCase();
    return text;
}

bool CellHolds(const std::string& cell, const icu::UnicodeString& folded) {
    return Folded(Cp1252ToUtf8(cell)).indexOf(folded) >= 0;
}

}  // namespace

bool EntryHolds(const PhonebookGrid& grid, int row, std::string_view text) {
    const icu::UnicodeString folded = Folded(text);
    if (folded.isEmpty()) return false;
    return CellHolds(grid.Cell(PhonebookGrid::kNameColumn, row), folded) ||
           CellHolds(grid.Cell(PhonebookGrid::kNumberColumn, row), folded);
}

int FindNextEntry(const PhonebookGrid& grid, int after, std::string_view text, int lastRow) {
    if (lastRow < 1) return 0;
    const int start = after < 0 || after > lastRow ? 0 : after;
    for (int step = 1; step <= lastRow; ++step) {
        const int row = (start + step - 1) % lastRow + 1;
        if (EntryHolds(grid, row, text)) return row;
    }
    return 0;
}

}  // namespace quillet
