// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated telephone's own log: one line per event on standard error.
#pragma once

#include <cstdio>
#include <string>

namespace quillet::sim {

inline void Note(const std::string& text) {
    std::fprintf(stderr, "phone-sim: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace quillet::sim
