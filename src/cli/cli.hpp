// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli: runs the program's own commands as steps, in order, on one phonebook grid.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "cli/console.hpp"
#include "cli/credentials.hpp"
#include "core/contacts_import.hpp"
#include "core/number_profile.hpp"

namespace quillet::cli {

struct StepDefinition;  // step_table.hpp

struct Step {
    const StepDefinition* definition = nullptr;
    std::string argument;  // address, "@" + a file of addresses, or file name
    int row = 0;           // data row 1..99 of the row commands
    std::string second;    // the second argument of a step that takes two
    int version = 1;       // the kept version a step names (1: the newest)
};

struct Invocation {
    bool help = false;
    bool version = false;
    bool keepGoing = false;
    bool quiet = false;        // only failures: a run that succeeds prints nothing
    bool verbose = false;      // an address list shows every telephone's log lines
    int jobs = 8;              // telephones worked on at once for an address list
    bool jobsGiven = false;    // --jobs was given (scan has a default of its own)
    int timeoutSeconds = 0;    // every request's time-out; 0: the default
    bool onlyChanged = false;  // push leaves a telephone that holds the directory alone
    bool allowEmpty = false;   // push and restore may wipe a telephone with an empty directory
    int port = 80;             // the port scan asks
    // --language: the words imports add to entries (" (werk)" or " (work)"); the tool's own
    // lines are English either way.
    EntryLanguage language = EntryLanguage::Dutch;
    // --user, --netrc, --netrc-file; the password is filled in before the steps run.
    CommandLineLogin credentials;
    // Imports from address-book servers: --category, --allow-shrink, --cacert, and the password
    // of each address with a user and no password, by the step's address (filled in before the
    // steps run).
    std::string category;
    bool allowShrink = false;
    std::string caFile;
    bool startTls = false;
    std::map<std::string, std::string> addressBookPasswords;
    // --region, --number-form, --outside-line: the number profile of imports, numbers and check.
    NumberProfile numbers;
    std::vector<Step> steps;
};

struct UsageError {
    std::string message;
};

// Reads the command line (without the program name). Every usage error is found here, before
// any step runs.
std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args);

// Runs the steps. Log texts go to err followed by "\n", errors as "quillet-cli: " + box text;
// print writes to out, in the form console gives. Returns 0 when every step succeeded, 1 when one
// failed.
int RunSteps(const Invocation& invocation, std::ostream& out, std::ostream& err,
             const ConsoleText& console = {});

// The whole program: parse, help, usage errors (exit status 2), the password for --user from
// sources (exit status 1 when there is none), run. out is a file or a pipe unless console says
// otherwise.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const PasswordSources& sources, const ConsoleText& console = {});
// The same with the system's password sources and standard output as it is.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

void PrintHelp(std::ostream& out);

}  // namespace quillet::cli
