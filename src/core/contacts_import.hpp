// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts from address book files into the directory, and the directory out to them.
//
// An import replaces the directory as loading a phonebook file does: every number of every
// contact becomes one entry, in file order, filling entries 1..99 (the rows the window shows:
// entry 100 would hold data nobody sees); identical name-and-number pairs are kept once, and the
// rest of the directory, entry 100 included, is emptied.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

enum class ContactsFormat { VCard, Csv };

// The entries an import fills: the rows the window shows.
inline constexpr int kImportedEntries = PhonebookGrid::kRowCount - 1;

// ".vcf" and ".vcard" are vCard, ".csv" CSV (any letter case); nothing for other names.
std::optional<ContactsFormat> ContactsFormatForPath(std::string_view path);

// What an import did, for its log line.
struct ImportReport {
    int contacts = 0;       // contacts read from the file
    int entries = 0;        // entries written to the directory
    int withoutNumber = 0;  // contacts skipped because they have no number
    int duplicates = 0;     // name-and-number pairs left out because they came before
    int leftOut = 0;        // entries that did not fit in the kImportedEntries
};

// "<entries> numbers from <contacts> contacts read from <file>; <n> without a number skipped,
// <n> duplicates, <n> left out (full)", "1 number" and "1 contact" for one.
std::string ImportLogLine(const ImportReport& report, const std::string& fileName);

// The language of the words an import adds to the names of a contact's entries, which reach the
// telephone: " (mobiel)", " (werk)", " (thuis)", " (overig)" or " (mobile)", " (work)",
// " (home)", " (other)".
enum class EntryLanguage { Dutch, English };

// What an import adds to entries and how it words its counts, as the face that runs it says.
struct ImportWords {
    EntryLanguage entries = EntryLanguage::Dutch;
    // The log line of the counts; none: ImportLogLine.
    std::function<std::string(const ImportReport&, const std::string& source)> summary{};

    std::string Summary(const ImportReport& report, const std::string& source) const {
        return summary ? summary(report, source) : ImportLogLine(report, source);
    }
};

// Keeps digits and a leading "+", "*" or "#" (and "*" and "#" where they stand); drops blanks,
// dashes, dots, slashes, parentheses and anything else, and a "(0)" after a country code
// ("+31 (0)20 555-0101" gives "+31205550101"). A SIP address (holding "@") stays as it is.
std::string CleanNumber(std::string_view number);

struct DirectoryEntry {
    std::string name;    // Windows-1252 cell text
    std::string number;  // Windows-1252 cell text
};

// The entries the contacts give, in order, with the counts of the report filled in (not
// leftOut). A contact with more than one number names each by kind in the language given:
// " (mobiel)", " (werk)", " (thuis)", " (overig)", and " (werk 2)" for a second of the same kind.
std::vector<DirectoryEntry> EntriesFromContacts(std::vector<Contact> contacts, ImportReport& report,
                                                EntryLanguage language = EntryLanguage::Dutch);

// Writes entries to rows 1..kImportedEntries (entry numbers in column 0 of every row) and empties
// the rest, row 100 included; counts what did not fit. A list without any entry leaves the grid as
// it is.
void FillDirectory(PhonebookGrid& grid, const std::vector<DirectoryEntry>& entries,
                   ImportReport& report);

// An import that gives no entry at all (no contacts, or none with a number). Writing the
// untouched directory onwards would pass off old entries as the imported ones, so the import
// fails. what() is the plain line for quillet-cli; source() names the file or address book.
class NothingImported : public std::runtime_error {
public:
    explicit NothingImported(const std::string& source);
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

// Every import ends here: fills the grid with the contacts' entries and logs the summary of
// words with source as the file's name. Contacts that give no entry log that line, leave the
// grid as it is and raise NothingImported.
ImportReport ImportContacts(PhonebookGrid& grid, const std::vector<Contact>& contacts,
                            const std::string& source, const LogSink& log,
                            const ImportWords& words = {});

// Reads the file (format by extension; an unknown extension is read as vCard when it holds
// "BEGIN:VCARD", else as CSV) and imports it with ImportContacts. On a file that cannot be
// read (also one that is not a regular file or is over 16 MiB, as for the phonebook file)
// FileError is raised, nothing is logged and the grid is unchanged. The file is read in one
// pass, in time linear in its size and memory a small multiple of it.
ImportReport ImportContactsFile(PhonebookGrid& grid, const std::string& fileName,
                                const LogSink& log, const ImportWords& words = {});

}  // namespace quillet
