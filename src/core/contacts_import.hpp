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
#include "core/number_profile.hpp"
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
    // With a number profile only (profiled), of the entries that fit: numbers with an extension,
    // shown in the name, and numbers the profile could not read, kept as cleaned without one.
    // Entries past the ones that fit are counted by their cleaned numbers.
    bool profiled = false;
    int extensions = 0;
    int unrecognised = 0;
};

// "<entries> numbers from <contacts> contacts read from <file>; <n> without a number skipped,
// <n> duplicates, <n> left out (full)", "1 number" and "1 contact" for one. With a number profile
// "; <n> with an extension, <n> numbers not recognised" follows.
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
// ("+31 (0)20 555-0101" gives "+31205550101"); the number ends at a ";" (a tel: URI's
// parameters, such as ";ext=12"). What holds no digit gives "" (nothing to dial). A SIP address
// stays as it is: one holding "@" that starts with "sip:" or "sips:" or whose user part is a
// number ("200@10.0.0.5"); any other address with "@" is an e-mail address and gives "".
std::string CleanNumber(std::string_view number);

struct DirectoryEntry {
    std::string name;    // Windows-1252 cell text
    std::string number;  // Windows-1252 cell text
    // The contact that gave it, counted from 0: the entries of one contact stand together.
    std::size_t contact = 0;
};

// The entries the contacts give, in order, with the counts of the report filled in (not
// leftOut). A contact with more than one number names each by kind in the language given:
// " (mobiel)", " (werk)", " (thuis)", " (overig)", and " (werk 2)" for a second of the same kind.
// With numbers (a number profile's rules) each number is written in the profile's form and an
// extension is shown in the name before the kind: "Zoë O'Brien x1234 (werk)".
std::vector<DirectoryEntry> EntriesFromContacts(std::vector<Contact> contacts, ImportReport& report,
                                                EntryLanguage language = EntryLanguage::Dutch,
                                                const NumberRules* numbers = nullptr);

// Writes entries to rows 1..kImportedEntries (entry numbers in column 0 of every row) and empties
// the rest, row 100 included; counts what did not fit. A list without any entry leaves the grid as
// it is.
void FillDirectory(PhonebookGrid& grid, const std::vector<DirectoryEntry>& entries,
                   ImportReport& report);

// An import that gives no entry at all (no contacts, or none with a number), or a CSV file whose
// header names no column of numbers. Writing the untouched directory onwards would pass off old
// entries as the imported ones, so the import fails. what() is the plain line for quillet-cli;
// source() names the file or address book.
class NothingImported : public std::runtime_error {
public:
    enum class Why { NoNumber, NoNumberColumn };
    explicit NothingImported(const std::string& source, Why why = Why::NoNumber);
    const std::string& source() const { return source_; }
    Why why() const { return why_; }

private:
    std::string source_;
    Why why_;
};

// Every import ends here: fills the grid with the contacts' entries and logs the summary of
// words with source as the file's name. Contacts that give no entry log that line, leave the
// grid as it is and raise NothingImported. With numbers, the numbers take the profile's form.
ImportReport ImportContacts(PhonebookGrid& grid, const std::vector<Contact>& contacts,
                            const std::string& source, const LogSink& log,
                            const ImportWords& words = {}, const NumberRules* numbers = nullptr);

// Reads the file (format by extension; an unknown extension is read as vCard when it holds
// "BEGIN:VCARD", else as CSV) and imports it with ImportContacts. A CSV file whose header names
// no number column logs nothing and raises NothingImported (NoNumberColumn). On a file that
// cannot be read (also one that is not a regular file, or over the bounds of ReadContactsFile in
// contacts_file.hpp) FileError is raised, nothing is logged and the grid is unchanged. The file
// is read in one pass, in time linear in its size; a vCard file's photos are left out as it is
// read, so memory is a small multiple of the rest.
ImportReport ImportContactsFile(PhonebookGrid& grid, const std::string& fileName,
                                const LogSink& log, const ImportWords& words = {},
                                const NumberRules* numbers = nullptr);

}  // namespace quillet
