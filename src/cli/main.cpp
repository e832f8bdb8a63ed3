// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/console.hpp"
#include "cli/process_start.hpp"
#include "core/process_hardening.hpp"

// Prepares the process and hands over to Main, whose result becomes the exit status; the streams
// are unsynced from C stdio before any output is written.
int main(int argc, char** argv) {
    quillet::RestrictLibrarySearch();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args = quillet::cli::StartProcess(argc, argv);
    const quillet::cli::ConsoleStreams console;
    return quillet::cli::Main(args, std::cout, std::cerr);
}
