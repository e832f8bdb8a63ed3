// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/prctl.h>
#include <sys/resource.h>

#include "core/process_hardening.hpp"

namespace quillet {

void HardenProcessHoldingSecrets() {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);  // lowering a limit cannot fail
    // Not dumpable: no core dump either way, and no other process of the user may attach to it
    // or read its memory and environment through /proc.
    ::prctl(PR_SET_DUMPABLE, 0);
}

void RestrictLibrarySearch() {}

}  // namespace quillet
