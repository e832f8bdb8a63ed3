// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader on any bytes: entries hold no control bytes and clean numbers, the counts add
// up, at most 100 entries are kept, and the directory's own CSV export reads back exactly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contacts_checks.hpp"
#include "core/contacts_csv.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const PhonebookGrid grid = fuzz::CheckedImport(ReadContactsCsv(input));

    ImportReport report;
    const auto back = EntriesFromContacts(ReadContactsCsv(ContactsCsvText(grid)), report);
    std::size_t i = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const std::string& name = grid.Cell(PhonebookGrid::kNameColumn, row);
        const std::string& number = grid.Cell(PhonebookGrid::kNumberColumn, row);
        if (name.empty() && number.empty()) continue;
        fuzz::Require(i < back.size() && back[i].name == name && back[i].number == number);
        ++i;
    }
    fuzz::Require(i == back.size());
    return 0;
}
