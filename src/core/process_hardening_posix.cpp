// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>

#include "core/process_hardening.hpp"

namespace quillet {

void HardenProcessHoldingSecrets() {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);  // lowering a limit cannot fail
}

void RestrictLibrarySearch() {}

}  // namespace quillet
