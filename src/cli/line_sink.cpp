// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/line_sink.hpp"

namespace quillet::cli {

void LineSink::Write(std::string_view prefix, std::string_view text) {
    const std::lock_guard lock(mutex_);
    WriteLocked(prefix, text);
    out_.flush();
}

void LineSink::Write(std::string_view prefix, const std::vector<std::string>& texts) {
    const std::lock_guard lock(mutex_);
    for (const std::string& text : texts) WriteLocked(prefix, text);
    out_.flush();
}

void LineSink::WriteLocked(std::string_view prefix, std::string_view text) {
    // A page logged whole spans many lines: each gets the prefix, so that every line says whose
    // it is.
    for (;;) {
        const size_t end = text.find('\n');
        out_ << prefix << text.substr(0, end) << '\n';
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

void StepLog::Line(const std::string& text) {
    lines_.push_back(text);
    if (!quiet_) sink_.Write(prefix_, text);
}

}  // namespace quillet::cli
