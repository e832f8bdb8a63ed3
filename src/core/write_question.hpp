// SPDX-License-Identifier: GPL-3.0-or-later
// The question the window asks before a write that will lose data on the telephone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/directory_check.hpp"

namespace quillet {

// "2 regels verliezen gegevens op het toestel (regel 8: nummer zonder naam, regel 12: ...).
// Toch schrijven?" for the problems among findings, one count per entry; nothing when no
// finding is a problem (warnings alone ask nothing). At most kQuestionEntries entries are named,
// then ", ...". UTF-8 (the texts are ASCII).
std::optional<std::string> WriteLossQuestion(const std::vector<Finding>& findings);

inline constexpr int kQuestionEntries = 3;

}  // namespace quillet
