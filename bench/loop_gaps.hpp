// SPDX-License-Identifier: GPL-3.0-or-later
// The longest stall of the event loop: the longest gap between the ticks of a 10 ms timer.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace quillet::bench {

class LoopGaps {
public:
    LoopGaps() {
        QObject::connect(&ticks_, &QTimer::timeout, [this] { Tick(); });
    }
    // Starts the clock and the ticks.
    void Start() {
        clock_.start();
        ticks_.start(10);
    }
    qint64 ElapsedMs() const { return clock_.elapsed(); }
    // The longest gap so far, the one up to now included.
    qint64 LongestMs() {
        Tick();
        return longest_;
    }

private:
    void Tick() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QElapsedTimer clock_;
    QTimer ticks_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace quillet::bench
