// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quillet-cli's Main in the test's own process and keeps what it wrote.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.hpp"

namespace quillet::test {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Main with the system's password sources.
Result RunCli(const std::vector<std::string>& args);
// Main with the given password sources.
Result RunCli(const std::vector<std::string>& args, const cli::PasswordSources& sources);

// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// "127.0.0.1:PORT" for a loopback port with nothing listening on it.
std::string RefusedAddress();

}  // namespace quillet::test
