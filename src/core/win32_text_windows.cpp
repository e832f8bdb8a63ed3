// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <memory>

#include "core/win32_text.hpp"

namespace quillet::win32 {

// Converts text between UTF-8 and UTF-16 and turns system error codes into UTF-8 messages. Each
// conversion calls the Windows function twice, first without a buffer to learn the length, then to
// fill a string of that size. Empty text returns early, since Windows treats a source length of 0
// as an error.
std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), wide);
    return result;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::string SystemMessage(unsigned long code) {
    struct LocalFreer {
        void operator()(wchar_t* p) const { LocalFree(p); }
    };
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER Windows stores the address of its own buffer through this argument,
    // hence the cast. IGNORE_INSERTS leaves placeholders such as %1 unexpanded, as no arguments
    // are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The buffer must be released with LocalFree; a null one is skipped by unique_ptr.
    const std::unique_ptr<wchar_t, LocalFreer> owner(buffer);
    std::wstring text(buffer ? buffer : L"", length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) return "error " + std::to_string(code);
    return Utf8FromWide(text);
}

}  // namespace quillet::win32
