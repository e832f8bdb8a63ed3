// SPDX-License-Identifier: GPL-3.0-or-later
// What the window names when it asks before a write that will lose data on the telephone. The
// window words it in its own language.
#pragma once

#include <optional>
#include <vector>

#include "core/directory_check.hpp"

namespace quillet {

inline constexpr int kQuestionEntries = 3;

struct WriteLoss {
    // Entries with at least one problem.
    int entries = 0;
    // The problems of the first kQuestionEntries of those entries, in entry order.
    std::vector<Finding> named;
    // True when more entries lose data than are named.
    bool more() const { return entries > kQuestionEntries; }
};

// The problems among findings, one count per entry; nothing when no finding is a problem
// (warnings alone ask nothing).
std::optional<WriteLoss> WriteLossOf(const std::vector<Finding>& findings);

}  // namespace quillet
