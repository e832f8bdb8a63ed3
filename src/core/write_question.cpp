// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/write_question.hpp"

namespace quillet {

// Sums up the data loss in a list of findings, in which an entry's problems must stand together:
// entries 4, 4, 9 count as 2, but 4, 9, 4 as 3.
std::optional<WriteLoss> WriteLossOf(const std::vector<Finding>& findings) {
    WriteLoss loss;
    int lastEntry = 0;
    for (const Finding& finding : findings) {
        if (finding.severity != FindingSeverity::Problem) continue;
        if (finding.entry != lastEntry) ++loss.entries;
        lastEntry = finding.entry;
        if (loss.entries <= kQuestionEntries) loss.named.push_back(finding);
    }
    if (loss.entries == 0) return std::nullopt;
    return loss;
}

}  // namespace quillet
