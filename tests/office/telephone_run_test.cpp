// SPDX-License-Identifier: GPL-3.0-or-later
// The run on many telephones: how many at once, what a stop leaves undone, what is reported.
#include "office/telephone_run.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quillet::office {
namespace {

// Runs RunOnTelephones with small callbacks in place of real telephones and checks the outcome
// kept for each index. The tests cover the limit on parallel jobs, a stop flag raised during a
// run, and a callback that throws, and they compare CountOutcomes with the states returned.
TEST(TelephoneRunTest, NeverMoreAtOnceThanTheJobsAndEveryTelephoneOnce) {
    const struct {
        size_t count;
        int jobs;
        int mostAtOnce;
    } cases[] = {{0, 4, 0}, {1, 4, 1}, {5, 4, 4}, {4, 4, 4}, {3, 0, 1}, {3, -2, 1}};
    // Zero or negative jobs still run everything, one at a time: 3 telephones with -2 jobs peak at
    // 1.
    for (const auto& c : cases) {
        std::atomic<int> busy{0};
        std::atomic<int> most{0};
        std::vector<std::atomic<int>> runs(c.count);
        const auto outcomes = RunOnTelephones(c.count, c.jobs, [&](size_t i) {
            const int now = ++busy;
            // Raises the recorded peak to this thread's count. A failed exchange reloads seen, so
            // the loop ends once the peak is at least now, and a higher value from another thread
            // is not overwritten.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Keeps the jobs overlapping long enough to reach the exact peak expected below;
            // instant jobs could end before the next one starts.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++runs[i];
            --busy;
            return TelephoneOutcome{
                i % 2 ? TelephoneState::Unchanged : TelephoneState::Done, {}, {}};
        });
        ASSERT_EQ(outcomes.size(), c.count);
        EXPECT_EQ(most, c.mostAtOnce) << c.count << " " << c.jobs;
        for (const auto& r : runs) EXPECT_EQ(r, 1);
        const RunCounts counts = CountOutcomes(outcomes);
        EXPECT_EQ(counts.done + counts.unchanged, c.count);
    }
}

TEST(TelephoneRunTest, AStopStartsNoNewTelephoneAndLetsTheRunningOneEnd) {
    std::atomic<bool> stop{false};
    const auto outcomes = RunOnTelephones(
        4, 1,
        [&](size_t i) {
            // With one job the telephones run in order, so the flag goes up while index 1 runs and
            // 2 and 3 stay Waiting.
            if (i == 1) stop = true;
            return TelephoneOutcome{TelephoneState::Done, {}, {}};
        },
        {}, &stop);
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].state, TelephoneState::Done);
    EXPECT_EQ(outcomes[1].state, TelephoneState::Done);  // the one running when stopped ends
    EXPECT_EQ(outcomes[2].state, TelephoneState::Waiting);
    EXPECT_EQ(outcomes[3].state, TelephoneState::Waiting);
    const RunCounts counts = CountOutcomes(outcomes);
    EXPECT_EQ(counts.notStarted, 2u);
    EXPECT_EQ(counts.done, 2u);
}

TEST(TelephoneRunTest, AnExceptionFailsOnlyItsTelephoneAndEveryChangeIsReported) {
    std::mutex mutex;
    std::vector<std::pair<size_t, TelephoneState>> reports;
    const auto outcomes = RunOnTelephones(
        3, 2,
        [](size_t i) -> TelephoneOutcome {
            if (i == 1) throw std::runtime_error("no route");
            return {TelephoneState::Done, {}, {}};
        },
        [&](size_t i, const TelephoneOutcome& outcome) {
            // Two jobs can report from different threads, and the vector needs the lock.
            const std::lock_guard lock(mutex);
            reports.emplace_back(i, outcome.state);
        });
    EXPECT_EQ(outcomes[1].state, TelephoneState::Failed);
    EXPECT_EQ(outcomes[1].reason, "no route");
    EXPECT_TRUE(outcomes[0].Succeeded());
    EXPECT_TRUE(outcomes[2].Succeeded());
    EXPECT_EQ(CountOutcomes(outcomes).failed, 1u);
    // Three telephones with two reports each, Busy and the end state. Reports of different
    // telephones may interleave, so the order is checked per index.
    ASSERT_EQ(reports.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        // Busy comes before the telephone's end.
        std::vector<TelephoneState> states;
        for (const auto& [index, state] : reports) {
            if (index == i) states.push_back(state);
        }
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0], TelephoneState::Busy);
        EXPECT_EQ(states[1], outcomes[i].state);
    }
}

}  // namespace
}  // namespace quillet::office
