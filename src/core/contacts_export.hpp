// SPDX-License-Identifier: GPL-3.0-or-later
// The directory written out for address books: CSV or vCard 3.0, chosen by the file's extension.
#pragma once

#include <string>

#include "core/contacts_import.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

// The file's bytes in the given format.
std::string ContactsFileText(const PhonebookGrid& grid, ContactsFormat format);

// Writes the file (through WriteRegularFile, as a phonebook file is) and logs "<n> contacts
// written to <fileName>", n being the entries written. Returns n. Raises FileError as a
// phonebook save does; then nothing is logged.
int ExportContacts(const PhonebookGrid& grid, const std::string& fileName, ContactsFormat format,
                   const LogSink& log);

}  // namespace quillet
