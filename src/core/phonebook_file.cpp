// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_file.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/contacts_text.hpp"
#include "core/entered_text.hpp"
#include "core/phonebook_charset.hpp"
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

// The file's text as the grid will take it: in the code page, or in UTF-8 (counts.fromUtf8) for
// the fields to be put into the code page.
std::string PhonebookText(std::string bytes, PhonebookCharset charset,
                          PhonebookFileCounts& counts) {
    if (charset == PhonebookCharset::CodePage) return bytes;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        counts.fromUtf8 = counts.fromUtf16 = true;
        return std::move(UnicodeOrRaw(bytes).bytes);
    }
    if (bytes.starts_with(kUtf8Bom)) {
        counts.fromUtf8 = true;
        return ValidUtf8(std::string_view(bytes).substr(kUtf8Bom.size()), counts.replacedBytes);
    }
    counts.fromUtf8 = IsUtf8OfNames(bytes);
    return bytes;
}

// The line (counting from 1) that holds text[at], lines ending at CR LF, CR or LF.
std::size_t LineAt(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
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

NulInPhonebookFile::NulInPhonebookFile(const std::string& fileName, std::size_t line)
    : FileError("Cannot load \"" + fileName + "\": it holds a NUL byte (line " +
                std::to_string(line) + "), which no phonebook file holds; nothing was loaded"),
      file_(fileName),
      line_(line) {}

PhonebookFileCounts LoadPhonebookFile(PhonebookGrid& grid, const std::string& fileName,
                                      const LogSink& log, PhonebookCharset charset) {
    const PhonebookFileCounts counts =
        ReadPhonebookText(grid, ReadRegularFile(fileName), fileName, charset);
    if (log) log(LoadedLogLine(counts, fileName));
    return counts;
}

PhonebookFileCounts ReadPhonebookText(PhonebookGrid& grid, std::string bytes,
                                      const std::string& fileName, PhonebookCharset charset) {
    PhonebookFileCounts counts;
    const std::string text = PhonebookText(std::move(bytes), charset, counts);
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        throw NulInPhonebookFile(fileName, LineAt(text, nul));
    const std::vector<std::string> lines = SplitLines(text);
    counts.lines = lines.size();
    std::optional<Transliterator> toCodePage;
    if (counts.fromUtf8) toCodePage.emplace();
    // A field of UTF-8 or UTF-16 text is put into the code page only once the line is split, so
    // what the transliteration makes of a full-width ";" or a line separator must not end the
    // field when the file is saved and read again: ";" becomes "," as in a typed name, a line
    // break a blank.
    const auto cell = [&toCodePage](std::string field) {
        if (!toCodePage) return field;
        std::string converted = EnteredName(toCodePage->ToCell(field));
        std::replace_if(
            converted.begin(), converted.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        return converted;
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
    return counts;
}

}  // namespace quillet
