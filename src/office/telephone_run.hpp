// SPDX-License-Identifier: GPL-3.0-or-later
// One piece of work on each of many telephones, up to a number at once, each on a thread of its
// own; what happens to each telephone is reported as it happens, for a face to show.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillet::office {

// Waiting: not started yet (or never, after a stop). Done: the work succeeded; a write wrote.
// Unchanged: a write found the telephone holding the directory already.
enum class TelephoneState { Waiting, Busy, Done, Unchanged, Failed };

struct TelephoneOutcome {
    TelephoneState state = TelephoneState::Waiting;
    std::string reason;  // why it failed, in the words of the face that did the work
    std::string found;   // what work that succeeded found, when it says more than that

    bool Succeeded() const {
        return state == TelephoneState::Done || state == TelephoneState::Unchanged;
    }
};

// The work on telephone index; an exception it raises counts as a failure with its text.
using TelephoneTask = std::function<TelephoneOutcome(size_t index)>;
// Called on the worker's thread when telephone index becomes busy and when it ends.
using StateReport = std::function<void(size_t index, const TelephoneOutcome& outcome)>;

// Runs task for telephones 0..count-1 with up to jobs of them at once (at least one) and returns
// each one's outcome. Once stop is set, no telephone is started any more; running ones end as
// they would, and the ones never started stay Waiting.
std::vector<TelephoneOutcome> RunOnTelephones(size_t count, int jobs, const TelephoneTask& task,
                                              const StateReport& report = {},
                                              const std::atomic<bool>* stop = nullptr);

struct RunCounts {
    size_t total = 0;
    size_t done = 0;  // succeeded, unchanged ones not counted
    size_t unchanged = 0;
    size_t failed = 0;
    size_t notStarted = 0;
};

RunCounts CountOutcomes(const std::vector<TelephoneOutcome>& outcomes);

}  // namespace quillet::office
