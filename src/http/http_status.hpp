// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP status codes the program acts on.
#pragma once

namespace quillet {

// The status of a server that asks for a user name and password, or refuses the ones it was
// given.
inline constexpr long kHttpUnauthorized = 401;

// The first status of a server's own error (RFC 9110: 500 to 599).
inline constexpr long kHttpFirstServerError = 500;

// The statuses that send the client to another address (the Location header).
constexpr bool IsHttpRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace quillet
