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
    // ... and the file was UTF-16 (with its byte-order mark), fromUtf8 set too.
    bool fromUtf16 = false;
    // Bytes of a UTF-8 file (one with a byte-order mark) that were no UTF-8 and became "?".
    std::size_t replacedBytes = 0;
};

// "<lines> regels, <records> records geschreven naar <shownName>"
std::string SavedLogLine(const PhonebookFileCounts& counts, const std::string& shownName);
// "<lines> regels, <records> records geladen uit <shownName>"
std::string LoadedLogLine(const PhonebookFileCounts& counts, const std::string& shownName);

}  // namespace quillet
