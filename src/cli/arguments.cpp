// Reading quillet-cli's command line, and its help text.
#include <charconv>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/step_table.hpp"

namespace quillet::cli {
namespace {

// A data row as the right click reaches it: plain decimal 1..99.
bool ParseRow(const std::string& text, int& row) {
    if (text.empty() || text.size() > 2) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), row);
    return ec == std::errc() && end == text.data() + text.size() && row >= 1 && row <= 99;
}

}  // namespace

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args) {
    Invocation invocation;
    size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            invocation.help = true;
            return invocation;
        }
        if (args[i] == "--version") {
            invocation.version = true;
            return invocation;
        }
        if (args[i] == "--keep-going" || args[i] == "-k") {
            invocation.keepGoing = true;
        } else if (args[i] == "--") {
            ++i;
            break;
        } else {
            return UsageError{"unknown option '" + args[i] + "'"};
        }
    }
    if (i == args.size()) return UsageError{"no steps given"};

    while (i < args.size()) {
        const std::string& name = args[i++];
        const StepDefinition* definition = FindStep(name);
        if (!definition) return UsageError{"unknown step '" + name + "'"};
        Step step{definition, {}, 0};
        if (definition->argument != ArgumentKind::None) {
            if (i == args.size()) return UsageError{"step '" + name + "' needs an argument"};
            step.argument = args[i++];
            if (definition->argument == ArgumentKind::Row && !ParseRow(step.argument, step.row)) {
                return UsageError{"step '" + name + "': row '" + step.argument +
                                  "' is not a data row (1 to 99)"};
            }
        }
        invocation.steps.push_back(std::move(step));
    }
    return invocation;
}

void PrintHelp(std::ostream& out) {
    out << R"(Usage: quillet-cli [--keep-going] STEP...

Runs Quillet's commands as steps, in order, on one phonebook of 100 entries that starts
empty. Log lines go to standard error. The run stops at the first step that fails
(a fetch or push that fails, a file that cannot be read or written) unless --keep-going
is given. Exit status: 0 all steps succeeded, 1 a step failed, 2 usage error.

Steps:
)";
    for (const StepDefinition* step : StepTable()) out << step->help;
    out << R"(
Examples:
  backup:   quillet-cli fetch 10.0.0.5 save backup.qlf
  restore:  quillet-cli load backup.qlf push 10.0.0.5
  copy one telephone to two others:
            quillet-cli fetch 10.0.0.5 push 10.0.0.6 push 10.0.0.7
  sort a file:
            quillet-cli load phonebook.qlf sort save phonebook.qlf
)";
}

}  // namespace quillet::cli
