// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's imports add to entries and what its imports, exports and loads log, in the
// window's language: the words after a contact's name (" (werk)" or " (work)"), which reach the
// telephone, and the lines of their counts.
#pragma once

#include <string>

#include "core/contacts_import.hpp"

namespace quillet {

// The window's language for the words imports add to entries.
EntryLanguage WindowEntryLanguage();

// The entry words and the counts line of an import in the window.
ImportWords WindowImportWords();

// "7 nummers uit 5 contacten ingelezen uit F; 1 zonder nummer overgeslagen, 0 dubbel, 0
// weggelaten (vol)", with a number profile followed by "; 2 met toestelnummer, 1 nummer niet
// herkend", in Windows-1252 as the log takes it; source's bytes stand in it unchanged.
std::string WindowImportLine(const ImportReport& report, const std::string& source);

// The line of an import that gave nothing: "Niets ingelezen uit F: geen contact met een
// telefoonnummer; het telefoonboek blijft zoals het was", or, for a CSV file whose first line
// names no number column, "... de eerste regel noemt geen kolom met telefoonnummers; ...".
std::string WindowNothingImportedLine(const std::string& source,
                                      NothingImported::Why why = NothingImported::Why::NoNumber);

// "3 contacten geschreven naar F", "1 contact geschreven naar F" (shownName Windows-1252).
std::string WindowExportLine(int contacts, const std::string& shownName);

// After a load of a UTF-8 phonebook file: "F is UTF-8: de tekst is omgezet naar de tekenset van
// het toestel".
std::string WindowFromUtf8Line(const std::string& shownName);

}  // namespace quillet
