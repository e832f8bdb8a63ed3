// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/telephone_run.hpp"

#include <algorithm>
#include <exception>
#include <thread>

namespace quillet::office {

// Spreads a task over many telephones with a pool of threads and sums up the outcomes. Workers
// draw indices from one atomic counter, so each outcome slot has a single writer and needs no
// lock; the vector has its full size from the start. report can run on several workers at once and
// must cope with that.
std::vector<TelephoneOutcome> RunOnTelephones(size_t count, int jobs, const TelephoneTask& task,
                                              const StateReport& report,
                                              const std::atomic<bool>* stop) {
    std::vector<TelephoneOutcome> outcomes(count);
    std::atomic<size_t> next{0};
    const auto stopped = [stop] { return stop && stop->load(); };
    const auto work = [&] {
        // The index is claimed before stop is read, so one claimed after a stop is dropped and its
        // slot stays Waiting.
        for (size_t i = next++; i < count && !stopped(); i = next++) {
            if (report) report(i, {TelephoneState::Busy, {}, {}});
            // Nothing may leave a thread: it would end the program.
            try {
                outcomes[i] = task(i);
            } catch (const std::exception& e) {
                outcomes[i] = {TelephoneState::Failed, e.what(), {}};
            }
            if (report) report(i, outcomes[i]);
        }
    };
    {
        // Raising jobs to 1 comes before the cast, which would make -1 huge. Count 3 with jobs 8
        // gives three threads, count 0 none.
        const size_t workers = std::min(count, static_cast<size_t>(std::max(jobs, 1)));
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (size_t k = 0; k < workers; ++k) threads.emplace_back(work);
    }  // joins every worker
    return outcomes;
}

RunCounts CountOutcomes(const std::vector<TelephoneOutcome>& outcomes) {
    RunCounts counts;
    counts.total = outcomes.size();
    for (const TelephoneOutcome& outcome : outcomes) {
        switch (outcome.state) {
            case TelephoneState::Done:
                ++counts.done;
                break;
            case TelephoneState::Unchanged:
                ++counts.unchanged;
                break;
            case TelephoneState::Failed:
                ++counts.failed;
                break;
            case TelephoneState::Waiting:
            // RunOnTelephones only reports Busy and does not store it itself.
            case TelephoneState::Busy:
                ++counts.notStarted;
                break;
        }
    }
    return counts;
}

}  // namespace quillet::office
