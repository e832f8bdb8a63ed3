// SPDX-License-Identifier: GPL-3.0-or-later
// Where the numbers module is opened from. One file per platform: numbers_module_posix.cpp (the
// program's own library search path, its run path included), numbers_module_windows.cpp (the
// program's folder, as SharedLibrary searches it).
#pragma once

#include <string>

namespace quillet {

// The file to open for the module of this file name: a full path where the program's search
// path holds it, else the name as it is.
std::string NumbersModuleFile(const std::string& fileName);

}  // namespace quillet
