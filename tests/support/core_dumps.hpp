// SPDX-License-Identifier: GPL-3.0-or-later
// The core dump limit of the test's own process, to see a program switch its dumps off.
#pragma once

#include <sys/resource.h>

namespace quillet::test {

// Lets the process dump core: both limits as high as the process may set them. False when the
// soft limit stays 0, so that a switch to 0 could not be seen.
inline bool AllowCoreDumps() {
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_CORE, &limit) != 0 && ::getrlimit(RLIMIT_CORE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_CORE, &limit);
    }
    return ::getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur != 0;
}

// True when the process can no longer dump core, nor raise its limit to do so.
inline bool CoreDumpsOff() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0 && limit.rlim_max == 0;
}

}  // namespace quillet::test
