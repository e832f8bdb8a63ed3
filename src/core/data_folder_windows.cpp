// SPDX-License-Identifier: GPL-3.0-or-later
// The data and cache folders under the user's local application data; the environment read as
// UTF-16, since getenv gives the ANSI code page, in which "C:\Users\Zoë" may not be written.
#include <cstdlib>

#include "core/data_folder.hpp"
#include "core/win32_text.hpp"

namespace quillet {

const char* const kNoDataFolderReason = "LOCALAPPDATA is not set";
const char* const kHistoryFolderPlace = "%LOCALAPPDATA%\\quillet\\history\\ADDRESS\\";
const char* const kNetrcPlace = "%USERPROFILE%\\_netrc";

std::optional<std::string> ProcessEnvironment(const char* name) {
    const wchar_t* value = _wgetenv(win32::WideFromUtf8(name).c_str());
    if (value == nullptr) return std::nullopt;
    return win32::Utf8FromWide(value);
}

std::string UserDataFolder(const EnvironmentLookup& environment) {
    if (const auto local = environment("LOCALAPPDATA"); local && !local->empty()) {
        return *local + "\\quillet";
    }
    return {};
}

std::string UserCacheFolder(const EnvironmentLookup& environment) {
    const std::string data = UserDataFolder(environment);
    return data.empty() ? data : data + "\\cache";
}

std::vector<std::string> UserNetrcFiles(const EnvironmentLookup& environment) {
    auto home = environment("HOME");
    if (!home || home->empty()) home = environment("USERPROFILE");
    if (!home || home->empty()) return {};
    return {*home + "\\.netrc", *home + "\\_netrc"};
}

}  // namespace quillet
