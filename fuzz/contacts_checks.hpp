// SPDX-License-Identifier: GPL-3.0-or-later
// Checks shared by the contact readers' fuzz targets: what an import puts in the directory.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "core/contacts_import.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet::fuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline bool HasControlByte(const std::string& s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 0x20) return true;
    }
    return false;
}

// A cleaned number is a SIP address or digits with "*", "#" and at most a leading "+".
inline bool IsCleanNumber(const std::string& n) {
    if (n.find('@') != std::string::npos) return true;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const char c = n[i];
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && i == 0))) {
            return false;
        }
    }
    return true;
}

// Imports the contacts into a grid and checks the entries and the counts; returns the grid.
inline PhonebookGrid CheckedImport(const std::vector<Contact>& contacts) {
    ImportReport report;
    const std::vector<DirectoryEntry> entries = EntriesFromContacts(contacts, report);
    Require(report.contacts == static_cast<int>(contacts.size()));
    Require(report.withoutNumber <= report.contacts);
    bool anyAsIs = false;
    std::size_t numbers = 0;
    for (const Contact& c : contacts) {
        anyAsIs = anyAsIs || c.asIs;
        numbers += c.numbers.size();
    }
    Require(entries.size() + static_cast<std::size_t>(report.duplicates) <= numbers);
    for (const DirectoryEntry& e : entries) {
        Require(!HasControlByte(e.name) && !HasControlByte(e.number));
        Require(anyAsIs || (!e.number.empty() && IsCleanNumber(e.number)));
    }
    PhonebookGrid grid;
    grid.InitLayout();
    FillDirectory(grid, entries, report);
    Require(report.entries <= PhonebookGrid::kEntries);
    Require(report.entries + report.leftOut == static_cast<int>(entries.size()));
    return grid;
}

}  // namespace quillet::fuzz
