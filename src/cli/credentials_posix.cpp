// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal side of the credentials on POSIX systems: the environment, and a password read
// with the terminal's echo off.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "cli/credentials.hpp"

namespace quillet::cli {

namespace {

// Switches a terminal's echo off for its lifetime and restores the settings it found. Keys
// arrive one by one, signal keys included, so that an interrupt cannot leave the echo off; the
// reader does the line editing itself.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ISIG | ICANON);
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool Active() const { return active_; }
    // Whether c is the terminal's key for this control character (VINTR, VEOF, VERASE, VKILL).
    bool IsKey(char c, int which) const {
        const cc_t key = saved_.c_cc[which];
        return key != _POSIX_VDISABLE && static_cast<cc_t>(c) == key;
    }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

}  // namespace

PasswordSources SystemPasswordSources(std::ostream& err) {
    return {
        // Taken: the variable leaves the environment, so that nothing this process starts
        // inherits the password. Its text is wiped where it lies first: unsetenv drops only the
        // pointer, and the memory of the process's first environment, which /proc/PID/environ
        // shows, would keep the password for the whole run.
        [](const std::string& name) -> std::optional<std::string> {
            char* value = std::getenv(name.c_str());
            if (value == nullptr) return std::nullopt;
            std::string taken(value);
            ::explicit_bzero(value, taken.size());
            ::unsetenv(name.c_str());
            return taken;
        },
        [] { return ::isatty(STDIN_FILENO) == 1; },
        [&err](const std::string& prompt) { return ReadHiddenLine(STDIN_FILENO, prompt, err); },
    };
}

std::optional<std::string> ReadHiddenLine(int fd, const std::string& prompt, std::ostream& err) {
    if (::isatty(fd) != 1) return std::nullopt;
    err << prompt << std::flush;
    std::string line;
    bool complete = false;
    bool interrupted = false;
    {
        const EchoOff quiet(fd);
        if (!quiet.Active()) return std::nullopt;
        char c = 0;
        for (;;) {
            const ssize_t got = ::read(fd, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            if (quiet.IsKey(c, VINTR)) {
                interrupted = true;
                break;
            }
            if (quiet.IsKey(c, VEOF)) break;
            if (quiet.IsKey(c, VERASE) || c == '\b') {
                if (!line.empty()) line.pop_back();
                continue;
            }
            if (quiet.IsKey(c, VKILL)) {
                line.clear();
                continue;
            }
            if (c == '\n') {
                complete = true;
                break;
            }
            line += c;
        }
    }
    err << "\n" << std::flush;
    if (interrupted) {
        line.assign(line.size(), '\0');
        std::raise(SIGINT);
        return std::nullopt;
    }
    if (!complete) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace quillet::cli
