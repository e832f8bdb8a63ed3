// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a directory against what a telephone keeps of it, before a write, and compares what a
// telephone holds after a write with what was sent.
#pragma once

#include <string>
#include <vector>

#include "core/number_profile.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

enum class FindingSeverity {
    // The telephone will not keep the entry as it stands.
    Problem,
    // The entry is kept, but is likely a mistake.
    Warning,
};

enum class FindingKind {
    NumberWithoutName,  // problem: the entry is written empty
    NameWithSemicolon,  // problem: the telephone cuts the name at its first ";"
    EntryTooLong,       // problem: the entry text is longer than the telephone's field
    HiddenEntry,        // problem: entry 100 holds data, and the window does not show it
    Duplicate,          // warning: the same name and number as an earlier entry
    UndialableNumber,   // warning: the number holds characters a telephone cannot dial
    // With a number profile (warnings): the number is not in the profile's form, so calls from
    // it arrive otherwise and its name does not show; the number is not valid in its country.
    NumberNotInForm,
    InvalidNumber,
};

struct Finding {
    int entry = 0;  // 1..100
    FindingSeverity severity = FindingSeverity::Problem;
    FindingKind kind = FindingKind::NumberWithoutName;
    // The grid columns the finding is about (PhonebookGrid::kNameColumn, kNumberColumn).
    std::vector<int> columns;
    // Duplicate: the earlier entry. EntryTooLong: the field's maxlength.
    int other = 0;
    // EntryTooLong: the length of the entry text.
    int length = 0;
    // NumberNotInForm: the number as the profile writes it, without its outside line (the
    // form in which calls from it arrive).
    std::string number;

    bool operator==(const Finding&) const = default;
};

// Every finding of entries 1..100 of grid, in entry order, problems of an entry before its
// warnings. The entry length is checked only where form holds a maxlength (after a page read);
// the numbers' form and validity only with a number profile's rules (internal numbers, codes
// and SIP addresses draw no warning).
std::vector<Finding> CheckDirectory(const PhonebookGrid& grid, const PhoneForm& form,
                                    const NumberRules* numbers = nullptr);

// True when a finding loses data on a write.
bool HasProblem(const std::vector<Finding>& findings);

// One English line: "entry 12: number without a name".
std::string FindingLine(const Finding& finding);

// Compares, for entries 1..100, what telephone holds with what sent writes (an entry with an
// empty name compares as empty on both sides). One line per entry that differs:
// "entry 12: telephone has "n=Jan;p=20", sent "n=Jan;p=201"" ("nothing" for an empty entry).
std::vector<std::string> CompareWithTelephone(const PhonebookGrid& telephone,
                                              const PhonebookGrid& sent);

// An entry that two directories hold otherwise: each side's written text, empty for none.
struct EntryDifference {
    int entry = 0;
    std::string a;
    std::string b;
};
std::vector<EntryDifference> CompareDirectories(const PhonebookGrid& a, const PhonebookGrid& b);

// A side of a difference as the lines show it: "nothing", or the written text in double quotes.
std::string ShownEntryText(const std::string& written);

}  // namespace quillet
