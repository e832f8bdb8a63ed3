// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated telephones of a Windows test run. The simulator is a Linux program, so
// scripts/windows/test.sh starts it on 127.0.0.1 before the Windows tests run under Wine and
// names the addresses in the environment: QUILLET_SIM_OPEN (no password), QUILLET_SIM_BASIC and
// QUILLET_SIM_DIGEST (user "admin", password "geheim", HTTP Basic and Digest).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quillet::test {

inline constexpr char kSimUser[] = "admin";
inline constexpr char kSimPassword[] = "geheim";

// The address in the named variable; a failure of the test when it is not set.
inline std::string SimulatorAddress(const char* variable) {
    const char* address = std::getenv(variable);
    if (address == nullptr || *address == '\0') {
        ADD_FAILURE() << variable << " is not set: run these tests through scripts/windows/test.sh";
        return "127.0.0.1:1";
    }
    return address;
}

}  // namespace quillet::test
