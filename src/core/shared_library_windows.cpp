// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "core/shared_library.hpp"
#include "core/win32_text.hpp"

namespace quillet {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName) {
    const std::wstring wide = win32::WideFromUtf8(fileName_);
    // Only the program's own folder and System32 are searched: a DLL of that name in the
    // current folder (beside a file being opened, say) must never be loaded in its place.
    HMODULE library = LoadLibraryExW(
        wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) {
        error_ = fileName_ + ": cannot be opened: " + win32::SystemMessage(GetLastError());
        return;
    }
    handle_.reset(library);
    // Pinned, as RTLD_NODELETE does on Linux: a library's global set-up outlives every handle.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, wide.c_str(), &pinned);
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    FARPROC function = GetProcAddress(static_cast<HMODULE>(handle_.get()), name);
    if (!function && error_.empty()) {
        error_ = fileName_ + ": " + name + " not found: " + win32::SystemMessage(GetLastError());
    }
    return reinterpret_cast<void*>(function);
}

void SharedLibrary::Close::operator()(void* handle) const {
    FreeLibrary(static_cast<HMODULE>(handle));
}

}  // namespace quillet
