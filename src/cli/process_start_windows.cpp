// SPDX-License-Identifier: GPL-3.0-or-later
// The C runtime hands main its arguments in the ANSI code page, which loses every character
// outside it ("Zoë" survives, "Dvořák" does not); the wide command line holds them all. Standard
// output in text mode would turn every "\n" into "\r\n", also inside the "\r\n" a file line ends
// with.
// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>

#include "cli/process_start.hpp"
#include "core/win32_text.hpp"

namespace quillet::cli {

std::vector<std::string> StartProcess(int, char**) {
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    struct LocalFreer {
        void operator()(wchar_t** p) const { LocalFree(p); }
    };
    const std::unique_ptr<wchar_t*, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) args.push_back(win32::Utf8FromWide(wide.get()[i]));
    return args;
}

}  // namespace quillet::cli
