// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error_text.hpp"

namespace quillet {

std::string ErrorBoxText(const std::string& message) {
    // Without the cast, a signed char would make byte 0xE9 -23, below "." (46), and drop the stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

}  // namespace quillet
