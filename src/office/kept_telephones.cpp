// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/kept_telephones.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillet::office {

// Lists the folders under the history root and turns a folder's name back into a likely address.
std::vector<std::string> KeptTelephones(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    if (root.empty()) return names;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(root), error), end; !error && it != end;
         it.increment(error)) {
        // An entry whose type cannot be read is left out without ending the loop, since increment
        // sets error anew.
        if (it->is_directory(error)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string AddressOfKeptFolder(const std::string& name) {
    const size_t mark = name.rfind('_');
    if (mark == std::string::npos || mark == 0 || mark + 1 == name.size() ||
        name.size() - mark - 1 > 5 ||
        name.find_first_not_of("0123456789", mark + 1) != std::string::npos) {
        return name;
    }
    return name.substr(0, mark) + ":" + name.substr(mark + 1);
}

}  // namespace quillet::office
