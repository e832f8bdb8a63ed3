// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its own data for the user, such as the telephones' history, and where
// it looks for the user's files: one rule per platform (data_folder_posix.cpp,
// data_folder_windows.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillet {

// A lookup of one environment variable: its value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment, as UTF-8 (on Windows read as UTF-16 and converted, so that a
// profile folder such as "C:\Users\Zoë" arrives whole whatever the code page).
std::optional<std::string> ProcessEnvironment(const char* name);

// The program's data folder: "$XDG_DATA_HOME/quillet" (else "$HOME/.local/share/quillet") here,
// "%LOCALAPPDATA%\quillet" on Windows. Empty when the environment names no such folder.
std::string UserDataFolder(const EnvironmentLookup& environment = ProcessEnvironment);

// The program's cache folder: "$XDG_CACHE_HOME/quillet" (else "$HOME/.cache/quillet") here,
// "%LOCALAPPDATA%\quillet\cache" on Windows. Empty when the environment names no such folder.
std::string UserCacheFolder(const EnvironmentLookup& environment = ProcessEnvironment);

// The user's netrc files in the order curl tries them: "$HOME/.netrc" here; on Windows
// ".netrc", then "_netrc", in %HOME% or else %USERPROFILE%. Empty when there is no home.
std::vector<std::string> UserNetrcFiles(const EnvironmentLookup& environment = ProcessEnvironment);

// How messages name these places on this platform: why there is no data folder, the history's
// folder of one telephone, and the netrc file.
extern const char* const kNoDataFolderReason;
extern const char* const kHistoryFolderPlace;
extern const char* const kNetrcPlace;

// Makes folder and each missing folder above it the user's alone (mode 0700; on Windows the
// profile's own rights apply). Folders that exist are left as they are. error says why not.
void CreatePrivateFolders(const std::string& folder, std::error_code& error);

}  // namespace quillet
