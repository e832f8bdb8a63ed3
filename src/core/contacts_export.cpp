// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_export.hpp"

#include "core/contacts_csv.hpp"
#include "core/contacts_vcard.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// The entries the format writes: CSV every entry with a name or a number, vCard those with a
// number.
int WrittenEntries(const PhonebookGrid& grid, ContactsFormat format) {
    int n = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const bool hasNumber = !grid.Cell(PhonebookGrid::kNumberColumn, row).empty();
        const bool hasName = !grid.Cell(PhonebookGrid::kNameColumn, row).empty();
        if (hasNumber || (format == ContactsFormat::Csv && hasName)) ++n;
    }
    return n;
}

}  // namespace

std::string ContactsFileText(const PhonebookGrid& grid, ContactsFormat format) {
    return format == ContactsFormat::VCard ? VCardText(grid) : ContactsCsvText(grid);
}

int ExportContacts(const PhonebookGrid& grid, const std::string& fileName, ContactsFormat format,
                   const LogSink& log) {
    WriteRegularFile(fileName, ContactsFileText(grid, format));
    const int n = WrittenEntries(grid, format);
    if (log) log(Counted(n, "contact", "contacts") + " written to " + fileName);
    return n;
}

}  // namespace quillet
