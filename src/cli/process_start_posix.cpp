// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/process_start.hpp"

namespace quillet::cli {

// Copies the arguments from index 1 on, leaving out the program's name.
std::vector<std::string> StartProcess(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace quillet::cli
