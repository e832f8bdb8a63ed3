// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone_sim_group.hpp"

#include <stdexcept>

namespace quillet::sim {
namespace {

// Free first ports tried for a group on any port, before giving up: another program may take
// one of the following ports in between.
constexpr int kAttempts = 20;

std::vector<std::unique_ptr<PhoneSim>> StartFrom(const SimOptions& options, int firstPort) {
    std::vector<std::unique_ptr<PhoneSim>> phones;
    for (int i = 0; i < options.count; ++i) {
        SimOptions one = options;
        one.count = 1;
        one.index = i;
        one.port = i == 0 ? firstPort : phones.front()->Port() + i;
        phones.push_back(std::make_unique<PhoneSim>(one));
        phones.back()->Start();
    }
    return phones;
}

}  // namespace

std::vector<std::unique_ptr<PhoneSim>> StartPhoneSims(const SimOptions& options) {
    if (options.port != 0 || options.count == 1) return StartFrom(options, options.port);
    for (int attempt = 1;; ++attempt) {
        try {
            return StartFrom(options, 0);
        } catch (const std::runtime_error&) {
            if (attempt == kAttempts) throw;
        }
    }
}

}  // namespace quillet::sim
