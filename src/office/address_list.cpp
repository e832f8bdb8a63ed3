// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/address_list.hpp"

#include <unordered_set>

#include "core/phone_address.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet::office {

std::vector<std::string> ParseAddressList(std::string_view text) {
    std::vector<std::string> addresses;
    std::unordered_set<std::string> listed;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = WithoutComment(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        if (!line.starts_with('#') && listed.emplace(NormalizedAddress(line)).second)
            addresses.emplace_back(line);
    }
    return addresses;
}

std::vector<std::string> ReadAddressList(const std::string& fileName) {
    return ParseAddressList(ReadRegularFile(fileName));
}

bool IsSingleAddress(std::string_view address) {
    return !address.empty() && AddressTextProblem(address).empty();
}

void UnansweredAddresses::Add(const std::string& address) {
    const std::lock_guard lock(mutex_);
    addresses_.insert(address);
}

bool UnansweredAddresses::Contains(const std::string& address) const {
    const std::lock_guard lock(mutex_);
    return addresses_.contains(address);
}

}  // namespace quillet::office
