// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output on POSIX systems: a terminal when isatty says so, its character set the
// codeset of the locale the environment chooses (LC_ALL, LC_CTYPE, LANG).
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include "cli/console.hpp"

namespace quillet::cli {
namespace {

// The environment's character set without changing the process's locale.
std::string EnvironmentCharset() {
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        // A locale that is not installed: the C locale, as every program then shows it.
        locale = ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
        if (locale == static_cast<locale_t>(nullptr)) return {};
    }
    std::string charset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return charset;
}

}  // namespace

struct ConsoleStreams::Buffers {};
ConsoleStreams::ConsoleStreams() = default;
ConsoleStreams::~ConsoleStreams() = default;

ConsoleOutput StandardOutput() {
    if (::isatty(STDOUT_FILENO) != 1) return {};
    return {true, EnvironmentCharset()};
}

}  // namespace quillet::cli
