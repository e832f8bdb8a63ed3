// SPDX-License-Identifier: GPL-3.0-or-later
// The module lies beside the programs, where SharedLibrary looks first.
#include "core/numbers_module.hpp"

namespace quillet {

std::string NumbersModuleFile(const std::string& fileName) { return fileName; }

}  // namespace quillet
