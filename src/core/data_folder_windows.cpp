// SPDX-License-Identifier: GPL-3.0-or-later
// The data and cache folders under the user's local application data: %LOCALAPPDATA%, else the
// Local AppData known folder (a process started without a profile's environment still has one).
// The environment is read as UTF-16 from the process's own environment block: getenv gives the
// ANSI code page, in which "C:\Users\Zoë Иван" cannot be written, and the C runtime's wide copy
// (_wgetenv) of a program started through main is made from that narrow one.
#include <windows.h>
// windows.h first: the shell's headers build on it.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

#include "core/data_folder.hpp"
#include "core/win32_text.hpp"

namespace quillet {

const char* const kNoDataFolderReason =
    "LOCALAPPDATA is not set and the user has no Local AppData folder";
const char* const kHistoryFolderPlace = "%LOCALAPPDATA%\\quillet\\history\\ADDRESS\\";
const char* const kNetrcPlace = "%USERPROFILE%\\_netrc";

std::optional<std::string> ProcessEnvironment(const char* name) {
    const std::wstring wide = win32::WideFromUtf8(name);
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD n =
            GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        if (n < value.size()) {
            value.resize(n);
            return win32::Utf8FromWide(value);
        }
        value.resize(n);  // too small: n is the size needed
    }
}

namespace {

// The user's Local AppData folder as the shell knows it; empty when it has none.
std::string LocalAppDataKnownFolder() {
    PWSTR path = nullptr;
    const HRESULT result =
        SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(path, CoTaskMemFree);
    return SUCCEEDED(result) && path ? win32::Utf8FromWide(path) : std::string();
}

}  // namespace

std::string UserDataFolder(const EnvironmentLookup& environment) {
    auto local = environment("LOCALAPPDATA");
    if (!local || local->empty()) local = LocalAppDataKnownFolder();
    return local->empty() ? std::string() : *local + "\\quillet";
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
