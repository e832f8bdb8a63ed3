// SPDX-License-Identifier: GPL-3.0-or-later
// What quillet-cli's entry point sets up before running: one implementation per platform
// (process_start_posix.cpp, process_start_windows.cpp).
#pragma once

#include <string>
#include <vector>

namespace quillet::cli {

// The command line's arguments after the program's name, in UTF-8 (on POSIX systems the bytes
// as given). Standard output is made to pass the bytes written to it unchanged, so that `print`
// and `export -` give the same bytes on every platform.
std::vector<std::string> StartProcess(int argc, char** argv);

}  // namespace quillet::cli
