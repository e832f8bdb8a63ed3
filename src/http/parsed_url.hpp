// SPDX-License-Identifier: GPL-3.0-or-later
// An address read by libcurl's URL parser: the same reading of hosts, ports and IPv6 literals
// as the requests that are made with it.
#pragma once

#include <optional>
#include <string>

namespace quillet {

struct ParsedUrl {
    std::string scheme;  // lower case
    std::string host;    // an IPv6 literal without its brackets
    std::string port;    // "" when the address names none
    std::string path;    // from the first "/" after the host up to a "?" or "#"; "/" when none
};

// The parts of url, which has a scheme (one libcurl does not speak is read all the same) and no
// "user:password@" part. nullopt with a reason in problem when libcurl cannot be loaded or does
// not read it as an address.
std::optional<ParsedUrl> ParseUrl(const std::string& url, std::string& problem);

}  // namespace quillet
