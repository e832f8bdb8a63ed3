// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recent_list.hpp"

#include <algorithm>

#include "core/text.hpp"

namespace quillet {

// Puts the trimmed item at the front of its own copy of the list.
std::vector<std::string> WithRecent(std::vector<std::string> list, const std::string& item) {
    const std::string text = Trim(item);
    if (text.empty() || text.find('|') != std::string::npos) return list;
    // Must precede the insert, or the new first item would go too.
    std::erase(list, text);
    list.insert(list.begin(), text);
    if (list.size() > kRecentItems) list.resize(kRecentItems);
    return list;
}

}  // namespace quillet
