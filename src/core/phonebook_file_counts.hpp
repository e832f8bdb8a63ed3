// SPDX-License-Identifier: GPL-3.0-or-later
// What a phonebook file save or load did, and the log line that reports it.
#pragma once

#include <cstddef>
#include <string>

namespace quillet {

// Lines written or read, and the records among them (lines with a name).
struct PhonebookFileCounts {
    std::size_t lines = 0;
    std::size_t records = 0;
    // A load read the file as UTF-8 (an editor's) and put its text into the code page.
    bool fromUtf8 = false;
};

// "<lines> regels, <records> records geschreven naar <shownName>"
std::string SavedLogLine(const PhonebookFileCounts& counts, const std::string& shownName);
// "<lines> regels, <records> records geladen uit <shownName>"
std::string LoadedLogLine(const PhonebookFileCounts& counts, const std::string& shownName);

}  // namespace quillet
