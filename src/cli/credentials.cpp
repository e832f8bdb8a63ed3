// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/credentials.hpp"

#include <string>

namespace quillet::cli {

namespace {

// Words the warnings about passwords in addresses and settles the password that goes with --user.
// The warnings are returned as text and printed nowhere here. ResolvePassword reaches the system
// only through the sources passed in and writes what it finds into the credentials it was given.
constexpr char kWarning[] = "quillet-cli: warning: ";

std::string SaferSources() {
    return std::string("; use --user with ") + kPasswordVariable + ", or --netrc";
}

}  // namespace

std::string PasswordInArgumentWarning() {
    return std::string(kWarning) +
           "the password in the address is visible to other users in the process list" +
           SaferSources();
}

std::string PasswordInListWarning(const std::string& file) {
    return std::string(kWarning) + "the passwords in the addresses of " + file +
           " are kept in the clear, for anyone who can read the file" + SaferSources();
}

std::string IgnoredPasswordWarning(const std::string& what) {
    return std::string(kWarning) + "--user and its password are used, not " + what;
}

std::string ResolvePassword(CommandLineLogin& credentials, const std::string& address,
                            const PasswordSources& sources) {
    // Without --user the sources are not touched, so the variable stays in the environment.
    if (credentials.user.empty()) return "";
    if (auto fromEnvironment = sources.environment(kPasswordVariable)) {
        credentials.password = std::move(*fromEnvironment);
        return "";
    }
    if (sources.stdinIsTerminal()) {
        if (auto typed =
                sources.askHidden("Password for " + credentials.user + " at " + address + ": ")) {
            credentials.password = std::move(*typed);
            return "";
        }
        // A failed prompt is an error even with --netrc: the netrc test below is reached only when
        // standard input is no terminal.
        return "no password was typed for " + credentials.user;
    }
    if (credentials.netrc || !credentials.netrcFile.empty()) return "";
    return std::string("--user needs a password: set ") + kPasswordVariable +
           " or run from a terminal";
}

}  // namespace quillet::cli
