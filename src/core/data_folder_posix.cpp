// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder of the XDG base directory rules.
#include "core/data_folder.hpp"

namespace quillet {

std::string UserDataFolder(const EnvironmentLookup& environment) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the rules say.
    if (const auto xdg = environment("XDG_DATA_HOME"); xdg && xdg->starts_with('/')) {
        return *xdg + "/quillet";
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return *home + "/.local/share/quillet";
    }
    return {};
}

}  // namespace quillet
