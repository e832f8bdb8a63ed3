// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_file.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/contacts_text.hpp"
#include "core/entered_text.hpp"
#include "core/regular_file.hpp"

namespace quillet {
namespace {

// Takes s's text up to its first ";" and removes it together with the ";". Without a ";" the
// field is empty and s stays whole.
std::string TakeField(std::string& s) {
    const int p = Pos(";", s);
    std::string field = Copy(s, 1, p - 1);
    Delete(s, 1, p);
    return field;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The program writes Windows-1252; a file that is valid UTF-8 and holds a byte above ASCII (so a
// multi-byte sequence) comes from an editor that saved it as UTF-8.
bool IsEditorsUtf8(std::string_view bytes) {
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && IsValidUtf8(bytes);
}

}  // namespace

std::string PhonebookLine(const PhonebookGrid& grid, int row) {
    return grid.Cell(PhonebookGrid::kEntryColumn, row) + ";" +
           grid.Cell(PhonebookGrid::kNameColumn, row) + ";" +
           grid.Cell(PhonebookGrid::kNumberColumn, row);
}

std::string PhonebookFileText(const PhonebookGrid& grid) {
    std::string data;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        data += PhonebookLine(grid, r);
        data += "\r\n";
    }
    return data;
}

PhonebookFileCounts SavePhonebookFile(const PhonebookGrid& grid, const std::string& fileName,
                                      const LogSink& log) {
    const int n = grid.RowCount();
    PhonebookFileCounts counts;
    for (int r = 1; r <= n; ++r) {
        if (!grid.Cell(PhonebookGrid::kNameColumn, r).empty()) ++counts.records;
    }
    WriteRegularFile(fileName, PhonebookFileText(grid));
    counts.lines = static_cast<std::size_t>(n);
    if (log) log(SavedLogLine(counts, fileName));
    return counts;
}

PhonebookFileCounts LoadPhonebookFile(PhonebookGrid& grid, const std::string& fileName,
                                      const LogSink& log) {
    std::string text = ReadRegularFile(fileName);
    const bool fromUtf8 = IsEditorsUtf8(text);
    if (fromUtf8 && text.starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    const std::vector<std::string> lines = SplitLines(text);
    PhonebookFileCounts counts{.lines = lines.size(), .fromUtf8 = fromUtf8};
    std::optional<Transliterator> toCodePage;
    if (fromUtf8) toCodePage.emplace();
    const auto cell = [&toCodePage](std::string field) {
        return toCodePage ? toCodePage->ToCell(field) : field;
    };
    int row = 0;
    for (std::string s : lines) {
        ++row;
        std::string number = cell(TakeField(s));
        std::string name = cell(TakeField(s));
        if (!name.empty()) ++counts.records;
        // Text after a third ";" is ignored.
        const int p = Pos(";", s);
        std::string phone = cell(p == 0 ? s : Copy(s, 1, p - 1));
        // Lines past the last entry are counted but belong to no row.
        if (row > PhonebookGrid::kEntries) continue;
        grid.SetCell(PhonebookGrid::kEntryColumn, row, std::move(number));
        grid.SetCell(PhonebookGrid::kNameColumn, row, std::move(name));
        grid.SetCell(PhonebookGrid::kNumberColumn, row, std::move(phone));
    }
    if (log) log(LoadedLogLine(counts, fileName));
    return counts;
}

}  // namespace quillet
