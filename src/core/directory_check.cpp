// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/directory_check.hpp"

#include <map>
#include <optional>
#include <utility>

#include "core/form_body.hpp"

namespace quillet {

namespace {

// Checks a telephone directory before it is used and compares two directories entry by entry.
// CheckDirectory walks the grid once and collects findings from the form's length limits, the
// entries seen so far and, if given, the number rules applied by NumberFinding. HasProblem then
// tells whether a finding is more than a warning, and FindingLine puts one into words. The
// comparison works on the text WrittenEntryText gives for an entry, the same text whose length is
// checked, and not on the cells themselves.
constexpr int kName = PhonebookGrid::kNameColumn;
constexpr int kNumber = PhonebookGrid::kNumberColumn;

bool IsDialable(const std::string& number) {
    // A SIP address ("101@10.0.0.1") is dialled as it stands.
    if (number.find('@') != std::string::npos) return true;
    // An empty number passes, so an entry that has only a name gets no warning; a blank, hyphen or
    // bracket fails.
    for (const char c : number) {
        const bool dialable = (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#';
        if (!dialable) return false;
    }
    return true;
}

// Leaves empty cells out, so a finding marks just the cells that hold something. CheckDirectory
// skips entries with both cells empty, so there is at least one column.
std::vector<int> FilledColumns(const std::string& name, const std::string& number) {
    std::vector<int> columns;
    if (!name.empty()) columns.push_back(kName);
    if (!number.empty()) columns.push_back(kNumber);
    return columns;
}

// The fields other, length and number keep their defaults; the caller sets those that FindingLine
// reads for this kind.
Finding Make(int entry, FindingSeverity severity, FindingKind kind, std::vector<int> columns) {
    Finding finding;
    finding.entry = entry;
    finding.severity = severity;
    finding.kind = kind;
    finding.columns = std::move(columns);
    return finding;
}

}  // namespace

// The profile's warning for a number of the directory, if any.
std::optional<Finding> NumberFinding(int entry, const std::string& number,
                                     const NumberRules& numbers) {
    const ProfiledNumber p = numbers.FromDirectory(number);
    if (p.fate == NumberFate::Unreadable) {
        return Make(entry, FindingSeverity::Warning, FindingKind::InvalidNumber, {kNumber});
    }
    // A number that the rules rewrite to itself is already in the form in which calls arrive.
    if (p.fate != NumberFate::Rewritten || p.number == number) return std::nullopt;
    Finding finding =
        Make(entry, FindingSeverity::Warning, FindingKind::NumberNotInForm, {kNumber});
    // Calls arrive without the outside line the telephone dials before the number.
    finding.number = p.number.substr(numbers.Profile().outsideLine.size());
    return finding;
}

std::vector<Finding> CheckDirectory(const PhonebookGrid& grid, const PhoneForm& form,
                                    const NumberRules* numbers) {
    // Findings come out in entry order and, within one entry, in the order of the checks below;
    // one entry can have several.
    std::vector<Finding> findings;
    // The first entry that holds each name and number.
    std::map<std::pair<std::string, std::string>, int> seen;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        const std::string& name = grid.Cell(kName, n);
        const std::string& number = grid.Cell(kNumber, n);
        if (name.empty() && number.empty()) continue;
        using enum FindingSeverity;
        using enum FindingKind;

        // Marks both cells, the empty name included, since that is the one to fill in.
        if (name.empty()) findings.push_back(Make(n, Problem, NumberWithoutName, {kName, kNumber}));
        if (name.find(';') != std::string::npos) {
            findings.push_back(Make(n, Problem, NameWithSemicolon, {kName}));
        }
        // Indexed by the entry number itself, from 1, so maxLengths needs kEntries + 1 elements. A
        // limit of 0 or less means that the length is not checked.
        const int maxLength = form.maxLengths[static_cast<size_t>(n)];
        const auto length = static_cast<int>(WrittenEntryText(grid, n).size());
        if (maxLength > 0 && length > maxLength) {
            Finding finding = Make(n, Problem, EntryTooLong, FilledColumns(name, number));
            // For a limit of 30 and a text of 34, other is 30 and length is 34. In a Duplicate
            // finding, other holds an entry number instead.
            finding.other = maxLength;
            finding.length = length;
            findings.push_back(std::move(finding));
        }
        if (n == PhonebookGrid::kEntries) {
            findings.push_back(Make(n, Problem, HiddenEntry, FilledColumns(name, number)));
        }

        // An entry without a name is not written, so it cannot stand twice on the telephone.
        const auto [first, added] =
            name.empty() ? std::pair{seen.end(), true} : seen.try_emplace({name, number}, n);
        // For a nameless entry added is true, which keeps first, then the end iterator, from being
        // dereferenced below.
        if (!added) {
            Finding finding = Make(n, Warning, Duplicate, FilledColumns(name, number));
            // try_emplace leaves an existing key's value alone, so with equal entries 3, 7 and 9
            // both later ones point to 3.
            finding.other = first->second;
            findings.push_back(std::move(finding));
        }
        // The number rules see only numbers that pass this test, so a number gets at most one of
        // these warnings. SIP addresses pass it and go on to the rules.
        if (!IsDialable(number)) {
            findings.push_back(Make(n, Warning, UndialableNumber, {kNumber}));
        } else if (numbers && !number.empty()) {
            if (auto finding = NumberFinding(n, number, *numbers)) findings.push_back(*finding);
        }
    }
    return findings;
}

// Warnings alone, or no findings at all, give false.
bool HasProblem(const std::vector<Finding>& findings) {
    for (const Finding& finding : findings) {
        if (finding.severity == FindingSeverity::Problem) return true;
    }
    return false;
}

std::string FindingLine(const Finding& finding) {
    std::string text = "entry " + std::to_string(finding.entry) + ": ";
    switch (finding.kind) {
        case FindingKind::NumberWithoutName:
            return text + "number without a name";
        case FindingKind::NameWithSemicolon:
            return text + "name holds \";\" (the telephone cuts the name there)";
        case FindingKind::EntryTooLong:
            return text + "entry is " + std::to_string(finding.length) +
                   " characters, the telephone keeps " + std::to_string(finding.other);
        case FindingKind::HiddenEntry:
            return text + "holds data the window does not show";
        case FindingKind::Duplicate:
            return text + "same name and number as entry " + std::to_string(finding.other);
        case FindingKind::UndialableNumber:
            return text + "number holds characters a telephone cannot dial";
        case FindingKind::NumberNotInForm:
            // The two kinds that NumberFinding makes put "WARNING: " before the entry number; the
            // other kinds have no prefix.
            return "WARNING: " + text + "calls from this number arrive as " + finding.number +
                   ": its name will not show";
        case FindingKind::InvalidNumber:
            return "WARNING: " + text + "the number is not valid in its country";
    }
    // Reached only by a kind that has no case above.
    return text;
}

std::vector<std::string> CompareWithTelephone(const PhonebookGrid& telephone,
                                              const PhonebookGrid& sent) {
    std::vector<std::string> lines;
    // The order of the arguments matters: d.a is then the telephone's text and d.b the sent one.
    for (const EntryDifference& d : CompareDirectories(telephone, sent)) {
        lines.push_back("entry " + std::to_string(d.entry) + ": telephone has " +
                        ShownEntryText(d.a) + ", sent " + ShownEntryText(d.b));
    }
    return lines;
}

std::vector<EntryDifference> CompareDirectories(const PhonebookGrid& a, const PhonebookGrid& b) {
    std::vector<EntryDifference> differences;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        const std::string aText = WrittenEntryText(a, n);
        const std::string bText = WrittenEntryText(b, n);
        // Cells that differ but are written alike give no difference.
        if (aText != bText) differences.push_back({n, aText, bText});
    }
    return differences;
}

std::string ShownEntryText(const std::string& written) {
    // The word stands without quotes, so an empty entry cannot be mistaken for one whose text is
    // "nothing".
    return written.empty() ? "nothing" : "\"" + written + "\"";
}

}  // namespace quillet
