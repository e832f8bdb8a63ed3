// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/scan_ranges.hpp"

#include "core/regular_file.hpp"

namespace quillet::office {

// Turns a scan's argument into address ranges: "@nets.txt" parses that file's list, any other text
// one network, giving a vector of one or the parser's error text.
std::variant<std::vector<AddressRange>, std::string> ScanRanges(const std::string& argument) {
    if (argument.starts_with('@')) return ParseNetworkList(ReadRegularFile(argument.substr(1)));
    auto parsed = ParseNetwork(argument);
    if (auto* range = std::get_if<AddressRange>(&parsed)) return std::vector{*range};
    return std::get<std::string>(std::move(parsed));
}

}  // namespace quillet::office
