// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "core/win32_text.hpp"
#include "phonelink/library_loader.hpp"

namespace quillet::loader {
namespace {

std::string LoaderError(const std::string& what) {
    return std::string(CurlLibraryName()) + ": " + what + win32::SystemMessage(GetLastError());
}

}  // namespace

const char* CurlLibraryName() { return "libcurl-4.dll"; }

void* OpenCurl(std::string& error) {
    // Only the program's own folder and System32 are searched: a libcurl-4.dll in the current
    // folder (beside a file being opened, say) must never be loaded in its place.
    HMODULE library =
        LoadLibraryExW(L"libcurl-4.dll", nullptr,
                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) {
        error = LoaderError("cannot be opened: ");
        return nullptr;
    }
    // Pinned, as RTLD_NODELETE does on Linux: curl's global set-up must outlive every handle.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"libcurl-4.dll", &pinned);
    return library;
}

void* FindFunction(void* library, const char* name, std::string& error) {
    FARPROC function = GetProcAddress(static_cast<HMODULE>(library), name);
    if (!function) error = LoaderError(std::string(name) + " not found: ");
    return reinterpret_cast<void*>(function);
}

void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace quillet::loader
