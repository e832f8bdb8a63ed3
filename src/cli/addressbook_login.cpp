// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/addressbook_login.hpp"

#include <optional>
#include <ostream>

#include "addressbook/source_address.hpp"
#include "cli/step_table.hpp"

namespace quillet::cli {
namespace {

// The step's address taken apart; nullopt for an address the step itself will refuse.
std::optional<SourceAddress> SourceOf(const Step& step) {
    try {
        return ReadSourceAddress(step.argument);
    } catch (const AddressBookError&) {
        return std::nullopt;
    }
}

}  // namespace

// The definition pointer is tested first because a Step starts with a null one, and the name is
// read through it.
bool ReadsAddressBook(const Step& step) {
    return step.definition && step.definition->name == "import" && IsSourceAddress(step.argument);
}

std::string ResolveAddressBookPasswords(Invocation& invocation, const PasswordSources& sources) {
    // Read once: reading takes the variable out of the environment.
    std::optional<std::optional<std::string>> fromEnvironment;
    for (const Step& step : invocation.steps) {
        // Passwords are keyed by the whole argument text: two imports of the same URL need one
        // password, while two URLs on one host are resolved separately.
        if (!ReadsAddressBook(step) || invocation.addressBookPasswords.contains(step.argument)) {
            continue;
        }
        const auto source = SourceOf(step);
        // With no map entry, the import step uses the password in the address itself, or turns to
        // netrc when the address names no user.
        if (!source || !source->user.present || source->user.passwordGiven) continue;
        // The outer optional records whether the environment was asked, the inner one whether it
        // held a password. With two addresses lacking passwords, the second reuses the first's
        // answer.
        if (!fromEnvironment) fromEnvironment = sources.environment(kAddressBookPasswordVariable);
        if (*fromEnvironment) {
            invocation.addressBookPasswords[step.argument] = **fromEnvironment;
            continue;
        }
        if (!sources.stdinIsTerminal()) {
            return std::string("the address book at ") + source->host + " needs a password: set " +
                   kAddressBookPasswordVariable + " or run from a terminal";
        }
        auto typed = sources.askHidden("Password for " + source->user.user + " at address book " +
                                       source->host + ": ");
        // Only a missing answer ends the run; an empty one is stored like any other.
        if (!typed) return "no password was typed for " + source->user.user;
        invocation.addressBookPasswords[step.argument] = std::move(*typed);
    }
    return "";
}

void WarnOfPasswordInSourceAddress(const Invocation& invocation, std::ostream& err) {
    for (const Step& step : invocation.steps) {
        if (!ReadsAddressBook(step)) continue;
        const auto source = SourceOf(step);
        if (source && source->user.passwordGiven) {
            err << "quillet-cli: warning: the password in the address is visible to other users "
                   "in the process list; use "
                << kAddressBookPasswordVariable << ", or --netrc\n";
            // The text names no particular address, so one warning covers the whole run.
            return;
        }
    }
}

}  // namespace quillet::cli
