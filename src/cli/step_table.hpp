// SPDX-License-Identifier: GPL-3.0-or-later
// The steps quillet-cli knows. Each group of steps lives in a file of its own and lists its
// steps with their names, arguments, help lines and what they do; the table joins the groups
// in the order the help shows them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/failure_report.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"
#include "phonelink/http_request.hpp"

namespace quillet::cli {

struct Session;

// Address: a telephone's address; "@FILE" (a file of addresses) only for a step that can run
// on one telephone on its own. AddressVersion: an address and, when the next argument is a
// number, a kept version. Pair: two texts.
enum class ArgumentKind { None, Text, Row, Address, AddressVersion, Pair };

// The argument is the address of a telephone the step talks to.
inline bool NamesTelephone(ArgumentKind kind) {
    return kind == ArgumentKind::Address || kind == ArgumentKind::AddressVersion;
}

// What a step on one telephone of a list gets: its own connection context and form, the
// directory to read only, and where its result lines for standard output go (UTF-8). Several run at
// once, one per telephone.
struct TelephoneWork {
    const HttpContext& ctx;
    const PhonebookGrid& grid;
    PhoneForm& form;
    const std::string& address;
    const LogSink& print;
    // Why it failed, where the step knows better than its last request.
    std::optional<FailureReport>& failure;
    // Set by a write that found the telephone holding the directory already.
    bool& unchanged;
    // What the step found, for the telephone's result line, where it says more than
    // "written" or "succeeded" ("holds the directory (12 entries)").
    std::string& found;
    const Session& session;
};

// Runs a step on one telephone; false when it failed.
using TelephoneRun = bool (*)(const TelephoneWork& work);

struct StepDefinition {
    std::string_view name;
    ArgumentKind argument;
    // The step's lines in the help's "Steps:" list, each ending in "\n".
    std::string_view help;
    // Runs the step on the session; false when it failed.
    bool (*run)(Session& session, const Step& step);
    // Set for a step that takes an address list: what it does on each telephone of the list.
    TelephoneRun onTelephone = nullptr;
    // Set for a step whose argument is checked with the command line: why it is wrong, or "".
    std::string (*checkArgument)(const std::string& argument) = nullptr;
    // A write: its list summary counts the telephones written and left unchanged.
    bool writes = false;
};

std::span<const StepDefinition> PhoneSteps();
std::span<const StepDefinition> FileSteps();
std::span<const StepDefinition> RowSteps();
std::span<const StepDefinition> PrintSteps();
std::span<const StepDefinition> CheckSteps();
std::span<const StepDefinition> HistorySteps();
std::span<const StepDefinition> ScanSteps();

// Every step, in help order.
const std::vector<const StepDefinition*>& StepTable();

// The step with this name, or nullptr.
const StepDefinition* FindStep(std::string_view name);

}  // namespace quillet::cli
