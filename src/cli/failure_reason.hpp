// SPDX-License-Identifier: GPL-3.0-or-later
// The reason a telephone failed, in a few words, for a step's summary line.
#pragma once

#include <string>
#include <vector>

namespace quillet::cli {

// From the telephone's log lines and the HTTP status of its last answer (0: none came, -1: no
// request was made): the transfer error of a failed request ("Couldn't connect to server"),
// else an error status ("HTTP 500"), else a page that could not be read ("Cannot read 57"),
// else a raised error, else "empty answer" when the telephone answered; else the last line.
std::string FailureReason(const std::vector<std::string>& lines, long lastStatus);

}  // namespace quillet::cli
