// SPDX-License-Identifier: GPL-3.0-or-later
// The IPv4 addresses a network scan asks: a block "10.0.0.0/24", a range
// "10.0.0.10-10.0.0.60" or one address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillet {

// The most addresses one scan asks: a /16.
inline constexpr std::uint64_t kMaxScanAddresses = 65536;

struct AddressRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;  // inclusive
    std::uint64_t Size() const { return std::uint64_t{last} - first + 1; }
};

// The range of text, or why it is none (English, for the command line). A block takes every
// address of it, its first and last too.
std::variant<AddressRange, std::string> ParseNetwork(std::string_view text);

// The ranges of a file's text, one a line (blank lines and lines starting with "#" skipped,
// a comment after a range dropped: WithoutComment), or why one line is none ("line 3: ...").
std::variant<std::vector<AddressRange>, std::string> ParseNetworkList(std::string_view text);

// "10.0.0.17"
std::string Ipv4Text(std::uint32_t address);

}  // namespace quillet
