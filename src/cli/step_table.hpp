// The steps quillet-cli knows. Each group of steps lives in a file of its own and lists its
// steps with their names, arguments, help lines and what they do; the table joins the groups
// in the order the help shows them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"

namespace quillet::cli {

struct Session;

enum class ArgumentKind { None, Text, Row };

struct StepDefinition {
    std::string_view name;
    ArgumentKind argument;
    // The step's lines in the help's "Steps:" list, each ending in "\n".
    std::string_view help;
    // Runs the step on the session; false when it failed.
    bool (*run)(Session& session, const Step& step);
};

std::span<const StepDefinition> PhoneSteps();
std::span<const StepDefinition> FileSteps();
std::span<const StepDefinition> RowSteps();
std::span<const StepDefinition> PrintSteps();

// Every step, in help order.
const std::vector<const StepDefinition*>& StepTable();

// The step with this name, or nullptr.
const StepDefinition* FindStep(std::string_view name);

}  // namespace quillet::cli
