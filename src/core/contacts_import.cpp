// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_import.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/contacts_csv.hpp"
#include "core/contacts_file.hpp"
#include "core/contacts_headers.hpp"
#include "core/contacts_vcard.hpp"
#include "core/entered_text.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// The word after a contact's name for a number of this kind, by NumberKind and language.
std::string_view KindWord(NumberKind kind, EntryLanguage language) {
    const bool dutch = language == EntryLanguage::Dutch;
    switch (kind) {
        case NumberKind::Mobile:
            return dutch ? "mobiel" : "mobile";
        case NumberKind::Work:
            return dutch ? "werk" : "work";
        case NumberKind::Home:
            return dutch ? "thuis" : "home";
        case NumberKind::Other:
            break;
    }
    return dutch ? "overig" : "other";
}

// The size test comes first because a suffix longer than s would wrap the subtraction and make
// substr throw.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

}  // namespace

// The formatted name wins, then the joined parts, then the organisation; the result is empty when
// all are blank. Blank parts add no separator: "Jan", "", "Jansen" gives "Jan Jansen".
std::string ContactName(const std::string& formatted, const std::vector<std::string>& parts,
                        const std::string& organisation) {
    std::string name = Trim(formatted);
    if (!name.empty()) return name;
    for (const std::string& part : parts) {
        const std::string p = Trim(part);
        if (p.empty()) continue;
        if (!name.empty()) name += ' ';
        name += p;
    }
    return name.empty() ? Trim(organisation) : name;
}

// Everything that is not a letter separates words, so "_$!<Mobile>!$_" gives just "Mobile" and a
// label without letters gives an empty list.
std::vector<std::string> LabelWords(std::string_view label) {
    std::vector<std::string> words;
    std::string word;
    for (char c : label) {
        // Bytes of non-ASCII letters count as letters, so "Téléphone" stays one word.
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word
            // starts.
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::optional<ContactsFormat> ContactsFormatForPath(std::string_view path) {
    if (EndsWithNoCase(path, ".vcf") || EndsWithNoCase(path, ".vcard")) {
        return ContactsFormat::VCard;
    }
    if (EndsWithNoCase(path, ".csv")) return ContactsFormat::Csv;
    return std::nullopt;
}

std::string ImportLogLine(const ImportReport& report, const std::string& fileName) {
    return Counted(report.entries, "number", "numbers") + " from " +
           Counted(report.contacts, "contact", "contacts") + " read from " + fileName + "; " +
           std::to_string(report.withoutNumber) + " without a number skipped, " +
           std::to_string(report.duplicates) + " duplicates, " + std::to_string(report.leftOut) +
           " left out (full)" +
           (report.profiled
                ? "; " + std::to_string(report.extensions) + " with an extension, " +
                      Counted(report.unrecognised, "number", "numbers") + " not recognised"
                : std::string());
}

namespace {

// The user part of a SIP address is a number: digits, "*", "#", a leading "+" and the blanks and
// punctuation numbers are written with.
bool IsNumberUser(std::string_view user) {
    bool digit = false;
    for (char c : user) {
        if (std::isalpha(static_cast<unsigned char>(c))) return false;
        digit = digit || (c >= '0' && c <= '9');
    }
    return digit;
}

}  // namespace

std::string CleanNumber(std::string_view number) {
    std::string s = Trim(number);
    if (const auto at = s.find('@'); at != std::string::npos) {
        const bool sip = StartsWithNoCase(s, "sip:") || StartsWithNoCase(s, "sips:") ||
                         IsNumberUser(std::string_view(s).substr(0, at));
        return sip ? s : std::string();
    }
    s = s.substr(0, s.find(';'));
    if (!s.empty() && s[0] == '+') {
        if (const auto trunk = s.find("(0)"); trunk != std::string::npos) s.erase(trunk, 3);
    }
    std::string out;
    bool digit = false;
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && out.empty())) {
            out += c;
            digit = digit || (c >= '0' && c <= '9');
        }
    }
    return digit ? out : std::string();
}

namespace {

// Turns contacts into directory entries one contact at a time, as EntriesFromContacts describes.
// Past `keep` entries the rest are only counted, as left out or as duplicates (told apart by a
// 64-bit hash of name and number), so that a file of millions of numbers needs little memory.
class EntryCollector {
public:
    EntryCollector(ImportReport& report, std::size_t keep, EntryLanguage language,
                   const NumberRules* numbers)
        : report_(report), keep_(keep), language_(language), numbers_(numbers) {
        if (numbers_) report_.profiled = true;
    }

    // A contact, or a part of one (Contact::continuesInNext).
    void Add(Contact contact) {
        if (!open_) {
            ++report_.contacts;
            name_ = EnteredName(transliterator_.ToCell(contact.name));
            asIs_ = contact.asIs;
            count_ = 0;
            first_.reset();
            ofKind_ = {};
        }
        for (ContactNumber& n : contact.numbers) {
            if (asIs_) {
                Offer(name_, transliterator_.ToCell(n.text), false);
                continue;
            }
            CleanedNumber cleaned = Cleaned(n);
            if (!cleaned.text.empty()) Number(std::move(cleaned));
        }
        open_ = contact.continuesInNext;
        if (open_ || asIs_) return;
        if (count_ == 0) ++report_.withoutNumber;
        // A contact's only number keeps the bare name.
        if (first_) {
            std::string name = name_;
            InProfileForm(*first_, name);
            Offer(std::move(name), std::move(first_->text), true);
        }
    }

    // The entries kept, with the entries past them counted into the report.
    std::vector<DirectoryEntry> Finish() {
        // Sorting puts equal hashes side by side, as std::unique needs. With hashes 7, 9, 7 there
        // are two distinct ones: leftOut grows by 2 and duplicates by 1.
        std::sort(beyond_.begin(), beyond_.end());
        const auto distinct =
            static_cast<int>(std::unique(beyond_.begin(), beyond_.end()) - beyond_.begin());
        report_.duplicates += static_cast<int>(beyond_.size()) - distinct;
        report_.leftOut += distinct + beyondAsIs_;
        beyond_.clear();
        beyondAsIs_ = 0;
        // The entries are moved out, so the collector is finished after this call.
        return std::move(entries_);
    }

private:
    struct CleanedNumber {
        std::string text;  // the cell's number, cleaned
        NumberKind kind = NumberKind::Other;
        std::string written;  // with a number profile: the number as the contact writes it
    };

    CleanedNumber Cleaned(const ContactNumber& n) {
        CleanedNumber cleaned{transliterator_.ToCell(CleanNumber(n.text)), n.kind, {}};
        if (numbers_) cleaned.written = n.text;
        return cleaned;
    }

    // With a number profile, the number in its form and the name with its extension (" x1234").
    // Only for an entry that may still be kept: past them entries are only counted, and the
    // numbering plans cost some microseconds a number.
    void InProfileForm(CleanedNumber& n, std::string& name) {
        if (!numbers_ || entries_.size() >= keep_) return;
        const ProfiledNumber p = numbers_->FromContact(n.written);
        if (p.number.empty()) return;
        if (p.fate == NumberFate::Unreadable) ++report_.unrecognised;
        n.text = transliterator_.ToCell(p.number);
        if (!p.extension.empty()) {
            ++report_.extensions;
            name += " x" + transliterator_.ToCell(p.extension);
        }
    }

    // A cleaned number of the open contact. The first waits until a second shows whether the
    // entries' names need the kind: " (mobiel)", " (werk 2)".
    void Number(CleanedNumber n) {
        ++count_;
        if (count_ == 1) {
            first_ = std::move(n);
            return;
        }
        if (first_) {
            OfferOfKind(std::move(*first_));
            first_.reset();
        }
        OfferOfKind(std::move(n));
    }

    void OfferOfKind(CleanedNumber n) {
        const int nth = ++ofKind_[static_cast<std::size_t>(n.kind)];
        std::string entryName = name_;
        InProfileForm(n, entryName);
        entryName += " (" + std::string(KindWord(n.kind, language_));
        if (nth > 1) entryName += " " + std::to_string(nth);
        Offer(entryName + ")", std::move(n.text), true);
    }

    // unique: identical pairs are kept once (rows of the program's own export are taken as they
    // stand, also when they repeat).
    void Offer(std::string name, std::string number, bool unique) {
        std::string pair = unique ? name + '\0' + number : std::string();
        if (unique && seen_.contains(pair)) {
            ++report_.duplicates;
            return;
        }
        if (entries_.size() < keep_) {
            if (unique) seen_.insert(std::move(pair));
            entries_.push_back({std::move(name), std::move(number),
                                static_cast<std::size_t>(report_.contacts - 1)});
        } else if (unique) {
            beyond_.push_back(std::hash<std::string>{}(pair));
        } else {
            ++beyondAsIs_;
        }
    }

    ImportReport& report_;
    const std::size_t keep_;
    const EntryLanguage language_;
    const NumberRules* numbers_;
    Transliterator transliterator_;
    // The open contact: one given whole, or the parts of one so far.
    bool open_ = false;
    std::string name_;
    bool asIs_ = false;
    std::size_t count_ = 0;  // its numbers that were not empty once cleaned
    std::optional<CleanedNumber> first_;
    std::array<int, 4> ofKind_{};
    std::vector<DirectoryEntry> entries_;
    std::unordered_set<std::string> seen_;  // the kept entries' pairs: name, NUL, number
    std::vector<std::uint64_t> beyond_;     // hashes of the unique ones past them
    int beyondAsIs_ = 0;
};

}  // namespace

std::vector<DirectoryEntry> EntriesFromContacts(std::vector<Contact> contacts, ImportReport& report,
                                                EntryLanguage language,
                                                const NumberRules* numbers) {
    EntryCollector collector(report, std::numeric_limits<std::size_t>::max(), language, numbers);
    for (Contact& contact : contacts) collector.Add(std::move(contact));
    return collector.Finish();
}

void FillDirectory(PhonebookGrid& grid, const std::vector<DirectoryEntry>& entries,
                   ImportReport& report) {
    if (entries.empty()) return;
    // With 120 entries, 99 fit and 21 are added to leftOut. Entries from a collector limited to
    // kImportedEntries all fit, and their overflow was counted in Finish.
    const auto fits = std::min<std::size_t>(entries.size(), kImportedEntries);
    report.leftOut += static_cast<int>(entries.size() - fits);
    // The loop runs over the whole grid rather than the entries, so that rows of the former
    // directory are emptied too.
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        grid.SetCell(PhonebookGrid::kEntryColumn, row, std::to_string(row));
        grid.SetCell(PhonebookGrid::kNameColumn, row, i < fits ? entries[i].name : "");
        grid.SetCell(PhonebookGrid::kNumberColumn, row, i < fits ? entries[i].number : "");
    }
    report.entries += static_cast<int>(fits);
}

NothingImported::NothingImported(const std::string& source, Why why)
    : std::runtime_error(
          "nothing imported from " + source +
          (why == Why::NoNumberColumn
               ? ": its first line names no column of telephone numbers (column names are read "
                 "in " +
                     HeaderLanguages() + ")"
               : ": it holds no contact with a telephone number") +
          "; the directory is left as it was"),
      source_(source),
      why_(why) {}

namespace {

// The end of every import: the entries go into the grid, the counts into the log, and an
// import without any entry fails.
ImportReport FinishImport(PhonebookGrid& grid, EntryCollector& collector, ImportReport& report,
                          const std::string& source, const LogSink& log, const ImportWords& words) {
    const std::vector<DirectoryEntry> entries = collector.Finish();
    FillDirectory(grid, entries, report);
    if (log) log(words.Summary(report, source));
    if (entries.empty()) throw NothingImported(source);
    return report;
}

}  // namespace

ImportReport ImportContacts(PhonebookGrid& grid, const std::vector<Contact>& contacts,
                            const std::string& source, const LogSink& log, const ImportWords& words,
                            const NumberRules* numbers) {
    ImportReport report;
    EntryCollector collector(report, kImportedEntries, words.entries, numbers);
    for (const Contact& contact : contacts) collector.Add(contact);
    return FinishImport(grid, collector, report, source, log, words);
}

ImportReport ImportContactsFile(PhonebookGrid& grid, const std::string& fileName,
                                const LogSink& log, const ImportWords& words,
                                const NumberRules* numbers) {
    const ContactsFileText file = ReadContactsFile(fileName);
    ImportReport report;
    EntryCollector collector(report, kImportedEntries, words.entries, numbers);
    const ContactSink add = [&](Contact&& contact) { collector.Add(std::move(contact)); };
    if (file.format == ContactsFormat::VCard) {
        ReadVCards(file.bytes, add);
    } else if (!ReadContactsCsv(file.bytes, add)) {
        throw NothingImported(fileName, NothingImported::Why::NoNumberColumn);
    }
    return FinishImport(grid, collector, report, fileName, log, words);
}

}  // namespace quillet
