// SPDX-License-Identifier: GPL-3.0-or-later
// The options quillet-cli knows, read with getopt_long. A new option is one entry in the table:
// its names, its value, its help line and what it sets in the Invocation.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/cli.hpp"

namespace quillet::cli {

struct OptionDefinition {
    std::string_view name;  // the long name without "--"
    char shortName;         // '\0' for a long option only
    // What the help calls the value ("N", "FILE"); empty for an option without a value.
    std::string_view valueName;
    // The help's words, without the option's names; lines after the first end in "\n".
    std::string_view help;
    // Sets the option in the invocation, value being "" for an option without one or a value
    // that is missing. Returns what is wrong with the value ("needs a number from 1 to 256"),
    // empty when it was taken.
    std::string (*apply)(Invocation& invocation, const std::string& value);
};

// Every option, in help order.
std::span<const OptionDefinition> OptionTable();

// The help's options list: one entry per option, names left, words from column 25 on.
std::string OptionsHelp();

}  // namespace quillet::cli
