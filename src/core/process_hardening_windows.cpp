// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/process_hardening.hpp"

namespace quillet {

// Windows has no core dump limit for a process to lower: nothing to do.
void HardenProcessHoldingSecrets() {}

}  // namespace quillet
