// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its own data for the user, such as the telephones' history.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace quillet {

// A lookup of one environment variable: its value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// The program's data folder: "$XDG_DATA_HOME/quillet" (else "$HOME/.local/share/quillet") here,
// "%LOCALAPPDATA%\quillet" on Windows. Empty when the environment names no such folder.
// One file per platform (data_folder_posix.cpp, data_folder_windows.cpp) holds the rule.
std::string UserDataFolder(const EnvironmentLookup& environment = ProcessEnvironment);

// Makes folder and each missing folder above it the user's alone (mode 0700; on Windows the
// profile's own rights apply). Folders that exist are left as they are. error says why not.
void CreatePrivateFolders(const std::string& folder, std::error_code& error);

}  // namespace quillet
