// SPDX-License-Identifier: GPL-3.0-or-later
// Text of the error box that the default error handler shows for an error a command raised.
#pragma once

#include <string>

namespace quillet {

// Appends a full stop when the text is not empty and its last byte's code is above that of ".":
// "abc" -> "abc.", "9" -> "9.", while "abc.", "abc)", "abc " and "" stay as they are.
std::string ErrorBoxText(const std::string& message);

}  // namespace quillet
