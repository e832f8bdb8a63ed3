// SPDX-License-Identifier: GPL-3.0-or-later
// Whole log lines from many threads: each text is written under one lock, so lines of
// different telephones never mix within a line.
#pragma once

#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::cli {

class LineSink {
public:
    explicit LineSink(std::ostream& out) : out_(out) {}

    // Writes text and a line break, with prefix in front of each of its lines.
    void Write(std::string_view prefix, std::string_view text);
    // Writes several texts as one block.
    void Write(std::string_view prefix, const std::vector<std::string>& texts);

private:
    void WriteLocked(std::string_view prefix, std::string_view text);

    std::mutex mutex_;
    std::ostream& out_;
};

// The log of one step or one telephone: every line is kept, and written at once unless quiet.
// Quiet, the kept lines are only held: the plain line after a failure says what happened.
class StepLog {
public:
    StepLog(LineSink& sink, std::string prefix, bool quiet)
        : sink_(sink), prefix_(std::move(prefix)), quiet_(quiet) {}

    void Line(const std::string& text);
    // A log sink that writes here; valid while this object lives.
    std::function<void(const std::string&)> Sink() {
        return [this](const std::string& text) { Line(text); };
    }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    LineSink& sink_;
    std::string prefix_;
    bool quiet_;
    std::vector<std::string> lines_;
};

}  // namespace quillet::cli
