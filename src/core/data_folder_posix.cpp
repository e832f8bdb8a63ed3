// SPDX-License-Identifier: GPL-3.0-or-later
// The data and cache folders of the XDG base directory rules; the environment as it comes.
#include <cstdlib>

#include "core/data_folder.hpp"

namespace quillet {

const char* const kNoDataFolderReason = "neither XDG_DATA_HOME nor HOME is set";
const char* const kHistoryFolderPlace = "$XDG_DATA_HOME/quillet/history/ADDRESS/";
const char* const kNetrcPlace = "~/.netrc";

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

namespace {

// "$VARIABLE/quillet" when VARIABLE is an absolute path (a relative one is invalid and ignored,
// as the rules say), else "$HOME/FALLBACK/quillet"; empty when neither is set.
std::string XdgFolder(const EnvironmentLookup& environment, const char* variable,
                      const char* fallback) {
    if (const auto xdg = environment(variable); xdg && xdg->starts_with('/')) {
        return *xdg + "/quillet";
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return *home + "/" + fallback + "/quillet";
    }
    return {};
}

}  // namespace

std::string UserDataFolder(const EnvironmentLookup& environment) {
    return XdgFolder(environment, "XDG_DATA_HOME", ".local/share");
}

std::string UserCacheFolder(const EnvironmentLookup& environment) {
    return XdgFolder(environment, "XDG_CACHE_HOME", ".cache");
}

std::vector<std::string> UserNetrcFiles(const EnvironmentLookup& environment) {
    if (const auto home = environment("HOME"); home && !home->empty()) return {*home + "/.netrc"};
    return {};
}

}  // namespace quillet
