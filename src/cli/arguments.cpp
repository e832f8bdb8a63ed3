// SPDX-License-Identifier: GPL-3.0-or-later
// Reading quillet-cli's command line, and its help text.
#include <getopt.h>

#include <charconv>
#include <ostream>

#include "cli/cli.hpp"
#include "cli/option_table.hpp"
#include "cli/step_table.hpp"
#include "core/data_folder.hpp"

namespace quillet::cli {
namespace {

// A data row as the right click reaches it: plain decimal 1..99.
bool ParseRow(const std::string& text, int& row) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || text.size() > 2 || ec != std::errc() || end != text.data() + text.size() ||
        parsed < 1 || parsed > 99) {
        return false;
    }
    row = parsed;
    return true;
}

// getopt_long's value for an option: its short name, or a number past every character.
int OptionCode(const OptionDefinition& option, size_t index) {
    return option.shortName ? option.shortName : 256 + static_cast<int>(index);
}

const OptionDefinition* OptionForCode(int code) {
    const auto options = OptionTable();
    for (size_t i = 0; i < options.size(); ++i) {
        if (OptionCode(options[i], i) == code) return &options[i];
    }
    return nullptr;
}

// getopt_long's view of the table. "+" stops at the first step; ":" makes getopt_long return
// ':' for a missing value and keeps its own messages off standard error.
class GetoptTable {
public:
    GetoptTable() {
        const auto options = OptionTable();
        for (size_t i = 0; i < options.size(); ++i) {
            const OptionDefinition& option = options[i];
            const int hasArg = option.valueName.empty() ? no_argument : required_argument;
            names_.emplace_back(option.name);
            if (option.shortName) {
                shortOptions_ += option.shortName;
                if (hasArg == required_argument) shortOptions_ += ':';
            }
            longOptions_.push_back({nullptr, hasArg, nullptr, OptionCode(option, i)});
        }
        for (size_t i = 0; i < names_.size(); ++i) longOptions_[i].name = names_[i].c_str();
        longOptions_.push_back({nullptr, 0, nullptr, 0});
    }
    const char* ShortOptions() const { return shortOptions_.c_str(); }
    const option* LongOptions() const { return longOptions_.data(); }

private:
    std::vector<std::string> names_;
    std::string shortOptions_ = "+:";
    std::vector<option> longOptions_;
};

// The words of a usage error for what getopt_long rejected: result and optopt as it left
// them, word the argument before optind.
std::string Rejected(int result, const std::string& word) {
    if (const OptionDefinition* known = OptionForCode(optopt)) {
        const std::string name = "--" + std::string(known->name);
        // An option without a value is rejected only for having one (MinGW's getopt_long then
        // returns ':' where glibc's returns '?').
        if (result != ':' || known->valueName.empty()) return name + " takes no value";
        Invocation scratch;
        return name + " " + known->apply(scratch, "");
    }
    // A short option names itself in optopt; a long one leaves 0 there and word is its argument.
    if (optopt != 0) return "unknown option '-" + std::string(1, char(optopt)) + "'";
    // getopt_long takes an unambiguous beginning of a long name; say when there were several.
    const std::string_view typed = std::string_view(word).substr(2, word.find('=') - 2);
    int matches = 0;
    for (const OptionDefinition& option : OptionTable()) matches += option.name.starts_with(typed);
    if (matches > 1) return "option '" + word + "' is ambiguous";
    return "unknown option '" + word + "'";
}

constexpr int kMaxVersion = 100000;

// A kept version's number: plain decimal 1..kMaxVersion.
bool ParseVersion(const std::string& text, int& version) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed < 1 ||
        parsed > kMaxVersion) {
        return false;
    }
    version = parsed;
    return true;
}

}  // namespace

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args) {
    Invocation invocation;
    // getopt_long wants argv as main gets it: a program name first, writable, ending in null.
    std::vector<std::string> words{"quillet-cli"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    const GetoptTable table;
    // getopt_long keeps its place between calls in globals: 0 starts glibc afresh.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int result =
            getopt_long(argc, argv.data(), table.ShortOptions(), table.LongOptions(), nullptr);
        if (result == -1) break;
        const OptionDefinition* option = OptionForCode(result);
        if (result == '?' || result == ':' || !option) {
            return UsageError{Rejected(result, words[static_cast<size_t>(optind) - 1])};
        }
        const std::string complaint = option->apply(invocation, optarg ? optarg : "");
        if (!complaint.empty())
            return UsageError{"--" + std::string(option->name) + " " + complaint};
        // Help and version end the command line: what follows is not read.
        if (invocation.help || invocation.version) return invocation;
    }
    if (invocation.quiet && invocation.verbose) {
        return UsageError{"--quiet and --verbose exclude each other"};
    }
    if (!invocation.numbers.IsSet() && invocation.numbers != NumberProfile{}) {
        return UsageError{"--number-form and --outside-line need --region"};
    }

    size_t i = static_cast<size_t>(optind) - 1;
    if (i == args.size()) return UsageError{"no steps given"};

    while (i < args.size()) {
        const std::string& name = args[i++];
        const StepDefinition* definition = FindStep(name);
        if (!definition) return UsageError{"unknown step '" + name + "'"};
        if (name == "numbers" && !invocation.numbers.IsSet()) {
            return UsageError{"step 'numbers' needs a number profile: give --region"};
        }
        Step step{definition, {}, 0, {}, 1};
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
            if (definition->argument == ArgumentKind::Pair) {
                if (i == args.size()) return UsageError{"step '" + name + "' needs two arguments"};
                step.second = args[i++];
            }
            // A number after the address names a version; anything else is the next step.
            if (definition->argument == ArgumentKind::AddressVersion && i < args.size() &&
                !args[i].empty() && args[i].find_first_not_of("0123456789") == std::string::npos) {
                if (!ParseVersion(args[i], step.version)) {
                    return UsageError{"step '" + name + "': version '" + args[i] +
                                      "' is not a number from 1 to " + std::to_string(kMaxVersion)};
                }
                ++i;
            }
            if (definition->checkArgument) {
                const std::string problem = definition->checkArgument(step.argument);
                if (!problem.empty()) return UsageError{"step '" + name + "': " + problem};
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
)" << OptionsHelp()
        << R"(
ADDRESS is a telephone's address; where a step takes @FILE instead, FILE lists
addresses, one a line (blank lines and lines starting with "#" are ignored),
and the step runs on each, with a summary line at the end.

Before every write the directory the telephone held is kept as a .qlf file in
)" << kHistoryFolderPlace
        << R"( (the newest 50 of each telephone;
QUILLET_HISTORY_KEEP changes that); when that folder cannot be written,
nothing is sent. history, restore and diff use what is kept.

URL is an address book: http:// or https:// a CardDAV server (an address
book, a user's principal or the server's root), ldap:// or ldaps:// an LDAP
directory (base DN, attributes, scope, filter). Its user comes from
"user@" in the URL with the password from QUILLET_ADDRESSBOOK_PASSWORD or
asked on the terminal, or from --netrc by host; never from --user.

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
  undo the last push to a telephone:
            quillet-cli restore 10.0.0.5 verify 10.0.0.5
  make a list of the telephones on a network, then push to them:
            quillet-cli scan 10.0.0.0/24 > phones.txt
            quillet-cli --only-changed load office.qlf push @phones.txt
  an address book to every telephone in a list:
            quillet-cli --netrc import https://cloud.example.org/remote.php/dav/
                check push @phones.txt
)";
}

}  // namespace quillet::cli
