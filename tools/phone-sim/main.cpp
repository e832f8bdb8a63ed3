// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-phone-sim: a simulated SPA922 / SPA502G telephone for trying and testing Quillet.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "phone_sim_group.hpp"
#include "sim_options.hpp"

int main(int argc, char** argv) {
    using namespace quillet::sim;
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        if (error.empty()) {
            std::fputs(SimHelp().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "quillet-phone-sim: %s\n", error.c_str());
        std::fputs(SimUsage().c_str(), stderr);
        return 2;
    }
    if (options.version) {
        std::fputs(SimVersion().c_str(), stdout);
        return 0;
    }

    // SIGINT and SIGTERM are taken by sigwait below; every thread started later inherits the
    // mask, so none of them is interrupted.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::unique_ptr<PhoneSim>> phones;
    try {
        phones = StartPhoneSims(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillet-phone-sim: %s\n", e.what());
        return 1;
    }
    for (const auto& phone : phones) std::printf("Listening on %s\n", phone->Url().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    for (const auto& phone : phones) phone->Stop();
    return 0;
}
