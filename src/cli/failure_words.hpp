// SPDX-License-Identifier: GPL-3.0-or-later
// A plain-words line for a step that failed after talking to a telephone, beside the log lines:
// why the request or the page it fetched did not do.
#pragma once

#include <optional>
#include <string>

#include "phonelink/http_request.hpp"

namespace quillet::cli {

// What went wrong, from how the step's last request ended; nullopt when the step made no request.
std::optional<std::string> WordFailure(const std::optional<RequestReport>& lastRequest);

}  // namespace quillet::cli
