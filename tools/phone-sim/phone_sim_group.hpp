// SPDX-License-Identifier: GPL-3.0-or-later
// Several simulated telephones (--count), each with its own directory and its own field names.
#pragma once

#include <memory>
#include <vector>

#include "phone_sim.hpp"
#include "sim_options.hpp"

namespace quillet::sim {

// Starts options.count telephones on ports port, port + 1, ... With port 0 each one listens on
// a free port the operating system chooses, in no particular order. Throws std::runtime_error
// when they cannot all be started; the ones already started are stopped then.
std::vector<std::unique_ptr<PhoneSim>> StartPhoneSims(const SimOptions& options);

}  // namespace quillet::sim
