// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_import.hpp"

#include <array>
#include <cctype>
#include <set>
#include <utility>

#include "core/contacts_csv.hpp"
#include "core/contacts_vcard.hpp"
#include "core/entered_text.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

// Address books with photos run to tens of megabytes; the bound keeps memory in hand.
constexpr std::size_t kMaxContactsFileBytes = std::size_t{256} << 20;

std::string_view KindWord(NumberKind kind) {
    switch (kind) {
        case NumberKind::Mobile:
            return "mobiel";
        case NumberKind::Work:
            return "werk";
        case NumberKind::Home:
            return "thuis";
        case NumberKind::Other:
            break;
    }
    return "overig";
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
    return Counted(report.entries, "nummer", "nummers") + " uit " +
           Counted(report.contacts, "contact", "contacten") + " ingelezen uit " + fileName + "; " +
           std::to_string(report.withoutNumber) + " zonder nummer overgeslagen, " +
           std::to_string(report.duplicates) + " dubbel, " + std::to_string(report.leftOut) +
           " weggelaten (vol)";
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

std::vector<DirectoryEntry> EntriesFromContacts(const std::vector<Contact>& contacts,
                                                ImportReport& report) {
    Transliterator transliterator;
    std::vector<DirectoryEntry> entries;
    std::set<std::pair<std::string, std::string>> seen;
    report.contacts += static_cast<int>(contacts.size());
    for (const Contact& contact : contacts) {
        const std::string name = EnteredName(transliterator.ToCell(contact.name));
        if (contact.asIs) {
            for (const ContactNumber& n : contact.numbers) {
                entries.push_back({name, transliterator.ToCell(n.text)});
            }
            continue;
        }
        std::vector<std::pair<std::string, NumberKind>> numbers;
        for (const ContactNumber& n : contact.numbers) {
            std::string cleaned = transliterator.ToCell(CleanNumber(n.text));
            if (!cleaned.empty()) numbers.emplace_back(std::move(cleaned), n.kind);
        }
        if (numbers.empty()) {
            ++report.withoutNumber;
            continue;
        }
        std::array<int, 4> ofKind{};
        for (auto& [number, kind] : numbers) {
            std::string entryName = name;
            if (numbers.size() > 1) {
                const int nth = ++ofKind[static_cast<std::size_t>(kind)];
                entryName += " (" + std::string(KindWord(kind));
                if (nth > 1) entryName += " " + std::to_string(nth);
                entryName += ")";
            }
            if (!seen.emplace(entryName, number).second) {
                ++report.duplicates;
                continue;
            }
            entries.push_back({std::move(entryName), std::move(number)});
        }
    }
    return entries;
}

void FillDirectory(PhonebookGrid& grid, const std::vector<DirectoryEntry>& entries,
                   ImportReport& report) {
    if (entries.empty()) return;
    const auto fits = std::min<std::size_t>(entries.size(), PhonebookGrid::kEntries);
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
    : std::runtime_error("Nothing imported from " + source +
                         ": it holds no contact with a telephone number; the directory is "
                         "left as it was"),
      source_(source) {}

std::string NothingImportedLogLine(const std::string& source) {
    return "Niets ingelezen uit " + source +
           ": geen contact met een telefoonnummer; het telefoonboek blijft zoals het was";
}

ImportReport ImportContacts(PhonebookGrid& grid, const std::vector<Contact>& contacts,
                            const std::string& source, const LogSink& log) {
    ImportReport report;
    const std::vector<DirectoryEntry> entries = EntriesFromContacts(contacts, report);
    FillDirectory(grid, entries, report);
    if (log) log(ImportLogLine(report, source));
    if (entries.empty()) throw NothingImported(source);
    return report;
}

ImportReport ImportContactsFile(PhonebookGrid& grid, const std::string& fileName,
                                const LogSink& log) {
    const std::string bytes = ReadRegularFile(fileName, kMaxContactsFileBytes);
    std::optional<ContactsFormat> format = ContactsFormatForPath(fileName);
    if (!format) {
        const bool vcard =
            AsciiUpper(bytes.substr(0, 4096)).find("BEGIN:VCARD") != std::string::npos;
        format = vcard ? ContactsFormat::VCard : ContactsFormat::Csv;
    }
    const std::vector<Contact> contacts =
        *format == ContactsFormat::VCard ? ReadVCards(bytes) : ReadContactsCsv(bytes);
    return ImportContacts(grid, contacts, fileName, log);
}

}  // namespace quillet
