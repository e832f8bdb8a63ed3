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
#include "core/contacts_vcard.hpp"
#include "core/entered_text.hpp"
#include "core/regular_file.hpp"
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

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

}  // namespace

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

std::vector<std::string> LabelWords(std::string_view label) {
    std::vector<std::string> words;
    std::string word;
    for (char c : label) {
        // Bytes of non-ASCII letters count as letters, so "Téléphone" stays one word.
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::optional<NumberKind> KindFromWords(const std::vector<std::string>& words) {
    auto has = [&](std::initializer_list<std::string_view> set) {
        for (const std::string& w : words) {
            for (std::string_view s : set) {
                if (SameText(w, s)) return true;
            }
        }
        return false;
    };
    if (has({"fax", "pager", "pieper", "semafoon"})) return std::nullopt;
    if (has({"cell", "mobile", "mobiel", "mobiele", "iphone", "gsm"})) return NumberKind::Mobile;
    if (has({"work", "business", "company", "werk", "zakelijk"})) return NumberKind::Work;
    if (has({"home", "thuis", "prive"})) return NumberKind::Home;
    return NumberKind::Other;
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
           " left out (full)";
}

std::string CleanNumber(std::string_view number) {
    std::string s = Trim(number);
    if (s.find('@') != std::string::npos) return s;
    if (!s.empty() && s[0] == '+') {
        if (const auto trunk = s.find("(0)"); trunk != std::string::npos) s.erase(trunk, 3);
    }
    std::string out;
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && out.empty())) {
            out += c;
        }
    }
    return out;
}

namespace {

// Turns contacts into directory entries one contact at a time, as EntriesFromContacts describes.
// Past `keep` entries the rest are only counted, as left out or as duplicates (told apart by a
// 64-bit hash of name and number), so that a file of millions of numbers needs little memory.
class EntryCollector {
public:
    EntryCollector(ImportReport& report, std::size_t keep, EntryLanguage language)
        : report_(report), keep_(keep), language_(language) {}

    // A contact, or a part of one (Contact::continuesInNext).
    void Add(Contact contact) {
        if (!open_) {
            ++report_.contacts;
            name_ = EnteredName(transliterator_.ToCell(contact.name));
            asIs_ = contact.asIs;
            numbers_ = 0;
            first_.reset();
            ofKind_ = {};
        }
        for (ContactNumber& n : contact.numbers) {
            if (asIs_) {
                Offer(name_, transliterator_.ToCell(n.text), false);
                continue;
            }
            std::string cleaned = transliterator_.ToCell(CleanNumber(n.text));
            if (!cleaned.empty()) Number({std::move(cleaned), n.kind});
        }
        open_ = contact.continuesInNext;
        if (open_ || asIs_) return;
        if (numbers_ == 0) ++report_.withoutNumber;
        // A contact's only number keeps the bare name.
        if (first_) Offer(name_, std::move(first_->text), true);
    }

    // The entries kept, with the entries past them counted into the report.
    std::vector<DirectoryEntry> Finish() {
        std::sort(beyond_.begin(), beyond_.end());
        const auto distinct =
            static_cast<int>(std::unique(beyond_.begin(), beyond_.end()) - beyond_.begin());
        report_.duplicates += static_cast<int>(beyond_.size()) - distinct;
        report_.leftOut += distinct + beyondAsIs_;
        beyond_.clear();
        beyondAsIs_ = 0;
        return std::move(entries_);
    }

private:
    // A cleaned number of the open contact. The first waits until a second shows whether the
    // entries' names need the kind: " (mobiel)", " (werk 2)".
    void Number(ContactNumber n) {
        ++numbers_;
        if (numbers_ == 1) {
            first_ = std::move(n);
            return;
        }
        if (first_) {
            OfferOfKind(std::move(*first_));
            first_.reset();
        }
        OfferOfKind(std::move(n));
    }

    void OfferOfKind(ContactNumber n) {
        const int nth = ++ofKind_[static_cast<std::size_t>(n.kind)];
        std::string entryName = name_ + " (" + std::string(KindWord(n.kind, language_));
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
            entries_.push_back({std::move(name), std::move(number)});
        } else if (unique) {
            beyond_.push_back(std::hash<std::string>{}(pair));
        } else {
            ++beyondAsIs_;
        }
    }

    ImportReport& report_;
    const std::size_t keep_;
    const EntryLanguage language_;
    Transliterator transliterator_;
    // The open contact: one given whole, or the parts of one so far.
    bool open_ = false;
    std::string name_;
    bool asIs_ = false;
    std::size_t numbers_ = 0;  // its numbers that were not empty once cleaned
    std::optional<ContactNumber> first_;
    std::array<int, 4> ofKind_{};
    std::vector<DirectoryEntry> entries_;
    std::unordered_set<std::string> seen_;  // the kept entries' pairs: name, NUL, number
    std::vector<std::uint64_t> beyond_;     // hashes of the unique ones past them
    int beyondAsIs_ = 0;
};

}  // namespace

std::vector<DirectoryEntry> EntriesFromContacts(std::vector<Contact> contacts, ImportReport& report,
                                                EntryLanguage language) {
    EntryCollector collector(report, std::numeric_limits<std::size_t>::max(), language);
    for (Contact& contact : contacts) collector.Add(std::move(contact));
    return collector.Finish();
}

void FillDirectory(PhonebookGrid& grid, const std::vector<DirectoryEntry>& entries,
                   ImportReport& report) {
    if (entries.empty()) return;
    const auto fits = std::min<std::size_t>(entries.size(), kImportedEntries);
    report.leftOut += static_cast<int>(entries.size() - fits);
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        grid.SetCell(PhonebookGrid::kEntryColumn, row, std::to_string(row));
        grid.SetCell(PhonebookGrid::kNameColumn, row, i < fits ? entries[i].name : "");
        grid.SetCell(PhonebookGrid::kNumberColumn, row, i < fits ? entries[i].number : "");
    }
    report.entries += static_cast<int>(fits);
}

NothingImported::NothingImported(const std::string& source)
    : std::runtime_error("nothing imported from " + source +
                         ": it holds no contact with a telephone number; the directory is "
                         "left as it was"),
      source_(source) {}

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
                            const std::string& source, const LogSink& log,
                            const ImportWords& words) {
    ImportReport report;
    EntryCollector collector(report, kImportedEntries, words.entries);
    for (const Contact& contact : contacts) collector.Add(contact);
    return FinishImport(grid, collector, report, source, log, words);
}

ImportReport ImportContactsFile(PhonebookGrid& grid, const std::string& fileName,
                                const LogSink& log, const ImportWords& words) {
    const std::string bytes = ReadRegularFile(fileName);
    std::optional<ContactsFormat> format = ContactsFormatForPath(fileName);
    if (!format) {
        const bool vcard =
            AsciiUpper(bytes.substr(0, 4096)).find("BEGIN:VCARD") != std::string::npos;
        format = vcard ? ContactsFormat::VCard : ContactsFormat::Csv;
    }
    ImportReport report;
    EntryCollector collector(report, kImportedEntries, words.entries);
    const ContactSink add = [&](Contact&& contact) { collector.Add(std::move(contact)); };
    if (*format == ContactsFormat::VCard) {
        ReadVCards(bytes, add);
    } else {
        ReadContactsCsv(bytes, add);
    }
    return FinishImport(grid, collector, report, fileName, log, words);
}

}  // namespace quillet
