// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.hpp"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "cli/addressbook_login.hpp"
#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/phone_address.hpp"
#include "core/process_hardening.hpp"
#include "office/compare_sides.hpp"
#include "quillet_version.hpp"

namespace quillet::cli {
namespace {

// A step whose argument is one telephone's address ("@FILE" names a list, read when it runs).
bool TalksToTelephone(const Step& step) {
    return step.definition != nullptr && NamesTelephone(step.definition->argument) &&
           !(step.definition->onTelephone && step.argument.starts_with('@'));
}

// Calls f on each argument of step that is a telephone's address and so may hold
// "user:password@": a step's one telephone, the telephone whose kept versions history lists,
// and each side of diff that is no .qlf file (a kept version "ADDRESS#N" included).
template <typename S, typename F>
void ForEachAddress(S& step, F f) {
    if (TalksToTelephone(step)) {
        f(step.argument);
    } else if (step.definition && step.definition->name == "history") {
        f(step.argument);
    } else if (step.definition && step.definition->argument == ArgumentKind::Pair) {
        if (!office::IsPhonebookFileName(step.argument)) f(step.argument);
        if (!office::IsPhonebookFileName(step.second)) f(step.second);
    }
}

bool AnyAddressHoldsPassword(const Invocation& invocation) {
    bool found = false;
    for (const Step& step : invocation.steps) {
        ForEachAddress(step, [&found](const std::string& address) {
            found = found || ReadUserInfo(address).passwordGiven;
        });
    }
    return found;
}

// An address holding "user:password@" shows the password to everyone who lists processes.
void WarnOfPasswordInAddress(const Invocation& invocation, std::ostream& err) {
    if (AnyAddressHoldsPassword(invocation)) err << PasswordInArgumentWarning() << '\n';
}

// --user gives the credentials: the address's own user part would take their place in the
// request, so it is dropped, with a warning where it held a password.
void DropUserPartsForUser(Invocation& invocation, std::ostream& err) {
    if (invocation.credentials.user.empty()) return;
    for (Step& step : invocation.steps) {
        ForEachAddress(step, [&err](std::string& address) {
            const UserInfo login = ReadUserInfo(address);
            if (!login.present) return;
            if (login.passwordGiven) {
                err << IgnoredPasswordWarning("the password in the address " +
                                              ShownAddress(address))
                    << '\n';
            }
            address = WithoutUserInfo(address);
        });
    }
}

// Whether the run will hold a password: --user's, a netrc file's or one in an address.
bool HoldsPassword(const Invocation& invocation) {
    const CommandLineLogin& login = invocation.credentials;
    if (!login.user.empty() || login.netrc || !login.netrcFile.empty()) return true;
    // An address book's import may hold its password too (the address, the environment or
    // the prompt).
    return AnyAddressHoldsPassword(invocation) ||
           std::any_of(invocation.steps.begin(), invocation.steps.end(), ReadsAddressBook);
}

// The address the password prompt names: the first telephone the steps talk to.
std::string FirstTelephone(const Invocation& invocation) {
    for (const Step& step : invocation.steps) {
        std::string first;
        ForEachAddress(step, [&first](const std::string& address) {
            if (first.empty()) first = WithoutUserInfo(address);
        });
        if (!first.empty()) return first;
    }
    return "the telephone";
}

}  // namespace

int RunSteps(const Invocation& invocation, std::ostream& out, std::ostream& err,
             const ConsoleText& console) {
    Session session(out, err, invocation);
    session.console = console;
    int status = 0;
    for (const Step& step : invocation.steps) {
        if (!session.Run(step)) {
            status = 1;
            if (!invocation.keepGoing) break;
        }
    }
    return status;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const PasswordSources& sources, const ConsoleText& console) {
    auto parsed = ParseArguments(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "quillet-cli: " << usage->message << "\nTry 'quillet-cli --help'.\n";
        return 2;
    }
    auto& invocation = std::get<Invocation>(parsed);
    if (invocation.help) {
        PrintHelp(out);
        return 0;
    }
    if (invocation.version) {
        out << "quillet-cli " << kVersion << '\n';
        return 0;
    }
    if (HoldsPassword(invocation)) HardenProcessHoldingSecrets();
    WarnOfPasswordInAddress(invocation, err);
    WarnOfPasswordInSourceAddress(invocation, err);
    DropUserPartsForUser(invocation, err);
    std::string missing =
        ResolvePassword(invocation.credentials, FirstTelephone(invocation), sources);
    if (missing.empty()) missing = ResolveAddressBookPasswords(invocation, sources);
    if (!missing.empty()) {
        err << "quillet-cli: " << missing << '\n';
        return 1;
    }
    return RunSteps(invocation, out, err, console);
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Main(args, out, err, SystemPasswordSources(err), ConsoleText(StandardOutput()));
}

}  // namespace quillet::cli
