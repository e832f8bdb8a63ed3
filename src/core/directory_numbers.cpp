// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/directory_numbers.hpp"

#include "core/text.hpp"

namespace quillet {

// Walks every grid row, lets the rules judge each non-empty number and edits the grid in place.
// Only the fate Rewritten changes a row; an unreadable number is just counted.
NumbersReport RewriteNumbers(PhonebookGrid& grid, const NumberRules& numbers) {
    NumbersReport report;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        const std::string number = grid.Cell(PhonebookGrid::kNumberColumn, n);
        if (number.empty()) continue;
        const ProfiledNumber p = numbers.FromDirectory(number);
        if (p.fate == NumberFate::Unreadable) ++report.unrecognised;
        if (p.fate != NumberFate::Rewritten) continue;
        if (!p.extension.empty()) {
            ++report.extensions;
            // The extension is appended to whatever name stands there: "Jan" with extension 12
            // becomes "Jan x12", and an empty name becomes " x12".
            grid.SetCell(PhonebookGrid::kNameColumn, n,
                         grid.Cell(PhonebookGrid::kNameColumn, n) + " x" + p.extension);
        }
        // Compared apart from the extension, so one entry can raise both counts, or only one of
        // them.
        if (p.number != number) {
            ++report.rewritten;
            grid.SetCell(PhonebookGrid::kNumberColumn, n, p.number);
        }
    }
    return report;
}

std::string NumbersLogLine(const NumbersReport& report, const NumberProfile& profile) {
    return Counted(report.rewritten, "number", "numbers") + " rewritten in the " +
           std::string(NumberFormName(profile.form)) + " form of " + profile.region + "; " +
           Counted(report.extensions, "extension", "extensions") + " moved to the name, " +
           Counted(report.unrecognised, "number", "numbers") + " not recognised";
}

}  // namespace quillet
