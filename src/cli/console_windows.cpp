// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output on Windows: a console when the handle behind it is one (a file, a pipe or NUL
// is not, although the C runtime's _isatty calls every character device a terminal), its
// character set the console's output code page (850 in a Western cmd.exe, 65001 after chcp
// 65001).
#include <windows.h>

#include "cli/console.hpp"

namespace quillet::cli {

ConsoleOutput StandardOutput() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return {};
    const UINT codePage = GetConsoleOutputCP();
    // ICU knows the code pages as "cp850", "cp1252", ...; 65001 by its name.
    return {true, codePage == CP_UTF8 ? std::string("UTF-8") : "cp" + std::to_string(codePage)};
}

}  // namespace quillet::cli
