// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP status codes the program acts on.
#pragma once

namespace quillet {

// The status of a server that asks for a user name and password, or refuses the ones it was
// given.
inline constexpr long kHttpUnauthorized = 401;

}  // namespace quillet
