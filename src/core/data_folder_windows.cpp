// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder under the user's local application data.
#include "core/data_folder.hpp"

namespace quillet {

std::string UserDataFolder(const EnvironmentLookup& environment) {
    if (const auto local = environment("LOCALAPPDATA"); local && !local->empty()) {
        return *local + "\\quillet";
    }
    return {};
}

}  // namespace quillet
