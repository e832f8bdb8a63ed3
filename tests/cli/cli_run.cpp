// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.hpp"

#include <sstream>

namespace quillet::test {

// Calls the program's Main with string streams in place of its two outputs, so a test gets exit
// status and texts together.
Result RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Main(args, out, err);
    return {status, out.str(), err.str()};
}

Result RunCli(const std::vector<std::string>& args, const cli::PasswordSources& sources) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Main(args, out, err, sources);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Splits at "\n" alone: "a\r\nb\n" gives "a\r" and "b", with no empty line at the end.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace quillet::test
