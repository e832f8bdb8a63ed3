// SPDX-License-Identifier: GPL-3.0-or-later
// Reading quillet-cli's command line, and its help text.
#include <charconv>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/step_table.hpp"
#include "core/request_options.hpp"

namespace quillet::cli {
namespace {

// More threads than this only wait on each other.
constexpr int kMaxJobs = 256;
// The longest time-out whose milliseconds a request's 32-bit time-out holds.
constexpr int kMaxTimeoutSeconds = 4'000'000;

// Plain decimal within [low, high].
bool ParseNumber(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// A data row as the right click reaches it: plain decimal 1..99.
bool ParseRow(const std::string& text, int& row) {
    return text.size() <= 2 && ParseNumber(text, 1, 99, row);
}

}  // namespace

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args) {
    Invocation invocation;
    size_t i = 0;
    // The value of the option at args[i]; false when the option ends the command line.
    const auto value = [&](std::string& text) {
        if (i + 1 >= args.size()) return false;
        text = args[++i];
        return true;
    };
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        const std::string& option = args[i];
        std::string text;
        if (option == "--help" || option == "-h") {
            invocation.help = true;
            return invocation;
        }
        if (option == "--version") {
            invocation.version = true;
            return invocation;
        }
        if (option == "--keep-going" || option == "-k") {
            invocation.keepGoing = true;
        } else if (option == "--user" || option == "--netrc-file") {
            if (!value(text) || text.empty()) return UsageError{option + " needs a value"};
            (option == "--user" ? invocation.credentials.user : invocation.credentials.netrcFile) =
                text;
        } else if (option == "--netrc") {
            invocation.credentials.netrc = true;
        } else if (option == "--quiet") {
            invocation.quiet = true;
        } else if (option == "--jobs") {
            if (!value(text) || !ParseNumber(text, 1, kMaxJobs, invocation.jobs)) {
                return UsageError{"--jobs needs a number from 1 to " + std::to_string(kMaxJobs)};
            }
        } else if (option == "--timeout") {
            if (!value(text) ||
                !ParseNumber(text, 1, kMaxTimeoutSeconds, invocation.timeoutSeconds)) {
                return UsageError{"--timeout needs a number of seconds from 1 to " +
                                  std::to_string(kMaxTimeoutSeconds)};
            }
        } else if (option == "--") {
            ++i;
            break;
        } else {
            return UsageError{"unknown option '" + option + "'"};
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
            if (definition->argument == ArgumentKind::Address && step.argument.starts_with("@") &&
                !definition->onTelephone) {
                return UsageError{"step '" + name + "' takes one address, not a list"};
            }
        }
        invocation.steps.push_back(std::move(step));
    }
    return invocation;
}

void PrintHelp(std::ostream& out) {
    out << R"(Usage: quillet-cli [OPTION...] STEP...

Runs Quillet's commands as steps, in order, on one phonebook of 100 entries
that starts empty. Log lines go to standard error. The run stops at the first
step that fails (a fetch or push that fails, a file that cannot be read or
written) unless --keep-going is given.
Exit status: 0 all steps succeeded, 1 a step failed, 2 usage error.

Options (before the first step):
  -k, --keep-going  run the remaining steps after a step failed
  --jobs N          work on up to N telephones at once for @FILE (default 8)
  --quiet           write only failures and summaries to standard error
  --timeout SECONDS time-out of every request (default )"
        << kDefaultTimeoutMs / 1000 << R"()
  --user NAME       user name for telephones with a password; the password
                    comes from QUILLET_PASSWORD or is asked on the terminal
  --netrc           take user name and password per telephone from ~/.netrc
  --netrc-file FILE the same from FILE
  --version         print the version and exit
  -h, --help        print this help and exit

ADDRESS is a telephone's address; where a step takes @FILE instead, FILE lists
addresses, one a line (blank lines and lines starting with "#" are ignored),
and the step runs on each, with a summary line at the end.

Steps:
)";
    for (const StepDefinition* step : StepTable()) out << step->help;
    out << R"(
Examples:
  backup:   quillet-cli fetch 10.0.0.5 save backup.qlf
  restore:  quillet-cli load backup.qlf push 10.0.0.5
  copy one telephone to two others:
            quillet-cli fetch 10.0.0.5 push 10.0.0.6 push 10.0.0.7
  one directory to every telephone in a list, 16 at once:
            quillet-cli --jobs 16 load office.qlf push @phones.txt
  a telephone with a password:
            QUILLET_PASSWORD=secret quillet-cli --user admin fetch 10.0.0.5
  sort a file:
            quillet-cli load phonebook.qlf sort save phonebook.qlf
)";
}

}  // namespace quillet::cli
