// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files of contacts (.csv): reading the common address book exports, writing the directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/contact.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

// Fields of a CSV text by RFC 4180: fields in double quotes may hold the separator, line breaks
// and doubled quotes; records end at CR LF, CR or LF.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text, char separator);

// The separator of a header line: ",", ";" or tab, whichever occurs most outside quotes
// ("," when none does).
char DetectSeparator(std::string_view text);

// The contacts of a CSV file. Columns are found by their headers as Google Contacts, Outlook,
// Thunderbird and this program's own export name them, in the languages of contacts_headers.hpp;
// Excel's first line "sep=;" names the separator. Rows of the program's own export
// ("Naam","Nummer") are taken as they stand. A file whose header names no column of telephone
// numbers gives no contact and false: its rows cannot be told from its header.
// The file is read in one pass, in time linear in its size, keeping only the fields the
// columns use; sink takes each row's contact as the row ends.
bool ReadContactsCsv(std::string_view fileBytes, const ContactSink& sink);
// The contacts as above; none for a file whose header names no number column.
std::vector<Contact> ReadContactsCsv(std::string_view fileBytes);

// The directory as CSV: UTF-8 (with a BOM when withBom), CR LF, header "Naam","Nummer", one row
// per entry that holds a name or a number, in grid order.
std::string ContactsCsvText(const PhonebookGrid& grid, bool withBom = true);

}  // namespace quillet
