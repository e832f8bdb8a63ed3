// SPDX-License-Identifier: GPL-3.0-or-later
// Countries by name, for choosing a number profile's region: ICU's display names.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// The name of the country with this ISO 3166 code in language ("nl", "en"), UTF-8
// ("Nederland", "Netherlands"); the code itself where ICU cannot be had or has no name for it.
std::string RegionName(std::string_view region, std::string_view language);

}  // namespace quillet
