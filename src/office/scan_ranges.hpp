// SPDX-License-Identifier: GPL-3.0-or-later
// What a scan asks: the ranges of a network as typed, or of the networks in a file.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/network_range.hpp"

namespace quillet::office {

// The ranges of "10.0.0.0/24", "10.0.0.10-10.0.0.60" or "@FILE" (the networks in FILE, one a
// line), or why the text or the file's text names none. A file that cannot be read raises
// FileError.
std::variant<std::vector<AddressRange>, std::string> ScanRanges(const std::string& argument);

}  // namespace quillet::office
