// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_file_counts.hpp"

namespace quillet {
namespace {

// Composes the Dutch log lines from counts and a file name handed in; the saved and loaded lines
// share one opening, whose last blank lets the verb follow directly.
std::string CountsText(const PhonebookFileCounts& counts) {
    // The wording ignores singulars: one line with one name gives "1 regels, 1 records ".
    return std::to_string(counts.lines) + " regels, " + std::to_string(counts.records) +
           " records ";
}

}  // namespace

std::string SavedLogLine(const PhonebookFileCounts& counts, const std::string& shownName) {
    return CountsText(counts) + "geschreven naar " + shownName;
}

std::string LoadedLogLine(const PhonebookFileCounts& counts, const std::string& shownName) {
    return CountsText(counts) + "geladen uit " + shownName;
}

}  // namespace quillet
