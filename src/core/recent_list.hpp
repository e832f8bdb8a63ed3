// SPDX-License-Identifier: GPL-3.0-or-later
// The lists of recent addresses and files offered under the window's two combo boxes.
#pragma once

#include <string>
#include <vector>

namespace quillet {

inline constexpr size_t kRecentItems = 10;

// The list with item first, an earlier copy of it removed and the list cut to kRecentItems.
// Blanks around item are dropped; an empty item, or one holding "|" (which the remembered list
// would read back as two items), leaves the list as it is.
std::vector<std::string> WithRecent(std::vector<std::string> list, const std::string& item);

}  // namespace quillet
