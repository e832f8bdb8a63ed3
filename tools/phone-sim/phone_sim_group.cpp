// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone_sim_group.hpp"

namespace quillet::sim {

std::vector<std::unique_ptr<PhoneSim>> StartPhoneSims(const SimOptions& options) {
    std::vector<std::unique_ptr<PhoneSim>> phones;
    for (int i = 0; i < options.count; ++i) {
        SimOptions one = options;
        one.count = 1;
        one.index = i;
        // On port 0 every telephone takes a port of its own from the operating system: a group
        // then never needs a run of free ports, which connections in TIME_WAIT can break up.
        one.port = options.port == 0 ? 0 : options.port + i;
        phones.push_back(std::make_unique<PhoneSim>(one));
        phones.back()->Start();
    }
    return phones;
}

}  // namespace quillet::sim
