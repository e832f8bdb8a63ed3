// SPDX-License-Identifier: GPL-3.0-or-later
// Looks a host up in a netrc file, for the servers libcurl does not reach (LDAP).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/credentials.hpp"

namespace quillet {

// The login and password of the first "machine HOST" entry (host compared without letter case),
// else of a "default" entry; nullopt when the file has neither or cannot be read. Tokens are
// separated by blanks and line breaks and may be double-quoted with backslash escapes, as curl
// reads them; "macdef" definitions are skipped.
std::optional<Credentials> NetrcLogin(std::string_view netrcText, std::string_view host);

// The file's text: file, or ~/.netrc when file is empty; "" when it cannot be read.
std::string NetrcText(const std::string& file);

}  // namespace quillet
