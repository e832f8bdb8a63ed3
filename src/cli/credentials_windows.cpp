// SPDX-License-Identifier: GPL-3.0-or-later
// The console side of the credentials on Windows: the environment in UTF-8, and a password read
// from the console with its echo off.
#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <ostream>

#include "cli/credentials.hpp"
#include "core/win32_text.hpp"

namespace quillet::cli {

namespace {

// The console input behind a C descriptor; null when the descriptor is no console (a file, a
// pipe, NUL: _isatty calls every character device a terminal).
HANDLE ConsoleInput(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Switches the console's echo, line editing and Ctrl-C handling off for its lifetime and
// restores the mode it found: the console keeps its mode after the program ends, so an
// interrupt must not end the program while the echo is off. Keys arrive one by one.
class EchoOff {
public:
    explicit EchoOff(HANDLE console) : console_(console) {
        if (!GetConsoleMode(console_, &saved_)) return;
        const DWORD quiet = saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT |
                                                         ENABLE_PROCESSED_INPUT);
        active_ = SetConsoleMode(console_, quiet) != 0;
    }
    ~EchoOff() {
        if (active_) SetConsoleMode(console_, saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool Active() const { return active_; }

private:
    HANDLE console_;
    DWORD saved_ = 0;
    bool active_ = false;
};

constexpr wchar_t kInterrupt = 0x03;   // Ctrl-C
constexpr wchar_t kEndOfInput = 0x1A;  // Ctrl-Z
constexpr wchar_t kBackspace = 0x08;

}  // namespace

PasswordSources SystemPasswordSources(std::ostream& err) {
    return {
        // Taken: the variable leaves the environment, so that nothing this process starts
        // inherits the password.
        [](const std::string& name) -> std::optional<std::string> {
            const std::wstring wideName = win32::WideFromUtf8(name);
            const wchar_t* value = _wgetenv(wideName.c_str());
            if (value == nullptr) return std::nullopt;
            std::string taken = win32::Utf8FromWide(value);
            _wputenv_s(wideName.c_str(), L"");
            return taken;
        },
        [] { return ConsoleInput(0) != nullptr; },
        [&err](const std::string& prompt) { return ReadHiddenLine(0, prompt, err); },
    };
}

std::optional<std::string> ReadHiddenLine(int fd, const std::string& prompt, std::ostream& err) {
    const HANDLE console = ConsoleInput(fd);
    if (console == nullptr) return std::nullopt;
    err << prompt << std::flush;
    std::wstring line;
    bool complete = false;
    bool interrupted = false;
    {
        const EchoOff quiet(console);
        if (!quiet.Active()) return std::nullopt;
        wchar_t c = 0;
        DWORD got = 0;
        while (ReadConsoleW(console, &c, 1, &got, nullptr) && got == 1) {
            if (c == kInterrupt) {
                interrupted = true;
                break;
            }
            if (c == kEndOfInput) break;
            if (c == kBackspace) {
                if (!line.empty()) line.pop_back();
                continue;
            }
            if (c == L'\r' || c == L'\n') {
                complete = true;
                break;
            }
            line += c;
        }
    }
    err << "\n" << std::flush;
    if (interrupted) {
        line.assign(line.size(), L'\0');
        std::raise(SIGINT);
        return std::nullopt;
    }
    if (!complete) return std::nullopt;
    std::string text = win32::Utf8FromWide(line);
    line.assign(line.size(), L'\0');
    return text;
}

}  // namespace quillet::cli
