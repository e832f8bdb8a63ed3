// SPDX-License-Identifier: GPL-3.0-or-later
// Where the command line's credentials for a telephone come from: --user with the password from
// the environment or asked on the terminal, or a netrc file read by libcurl. No password is ever
// taken from the arguments here.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/credentials.hpp"

namespace quillet::cli {

inline constexpr char kPasswordVariable[] = "QUILLET_PASSWORD";

// The warning lines for passwords written into addresses: where (the command line, a list
// file) lets others read them, and that --user's credentials are used instead of them.
std::string PasswordInArgumentWarning();
std::string PasswordInListWarning(const std::string& file);
std::string IgnoredPasswordWarning(const std::string& what);

// --user with its password, --netrc and --netrc-file.
struct CommandLineLogin : Credentials {
    bool netrc = false;     // look the host up in ~/.netrc
    std::string netrcFile;  // or in this file
};

// The outside world a password is found in; tests replace it.
struct PasswordSources {
    // The value of an environment variable, which leaves the environment; nullopt when it is
    // not set.
    std::function<std::optional<std::string>(const std::string& name)> environment;
    std::function<bool()> stdinIsTerminal;
    // Shows the prompt and reads one line without echo; nullopt when nothing could be read.
    std::function<std::optional<std::string>(const std::string& prompt)> askHidden;
};

// getenv and unsetenv, isatty on standard input, and ReadHiddenLine on standard input with the
// prompt on err.
PasswordSources SystemPasswordSources(std::ostream& err);

// Fills in the password for --user: QUILLET_PASSWORD when set (even empty), else asked when
// standard input is a terminal. With a netrc file and neither, the password is left for the file
// to give. Returns an error message when no password can be had, else an empty text.
std::string ResolvePassword(CommandLineLogin& credentials, const std::string& address,
                            const PasswordSources& sources);

// Reads one line from the terminal on fd with its echo switched off, writing prompt to err
// first and a line break after. The terminal's settings are restored however the read ends;
// the interrupt key (Ctrl-C) restores them and then raises SIGINT as it would have.
// nullopt when fd is not a terminal or the input ends before a line.
std::optional<std::string> ReadHiddenLine(int fd, const std::string& prompt, std::ostream& err);

}  // namespace quillet::cli
