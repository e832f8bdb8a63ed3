// SPDX-License-Identifier: GPL-3.0-or-later
// The directory's numbers rewritten by a number profile: the command line's "numbers" step and
// the window's command in "Meer".
#pragma once

#include <string>

#include "core/number_profile.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

struct NumbersReport {
    int rewritten = 0;     // numbers that changed
    int extensions = 0;    // extensions moved from the number to the name
    int unrecognised = 0;  // numbers the profile could not read, left as they were
};

// Rewrites the numbers of entries 1..100 in the profile's form. Numbers already in it, internal
// numbers, codes, SIP addresses and numbers the profile cannot read stay as they are; an
// extension moves to the end of the name (" x1234").
NumbersReport RewriteNumbers(PhonebookGrid& grid, const NumberRules& numbers);

// The command line's log line: "3 numbers rewritten in the national form of NL; 1 extension
// moved to the name, 0 numbers not recognised".
std::string NumbersLogLine(const NumbersReport& report, const NumberProfile& profile);

}  // namespace quillet
