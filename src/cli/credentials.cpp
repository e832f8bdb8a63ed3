// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/credentials.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ostream>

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

constexpr char kWarning[] = "quillet-cli: warning: ";

std::string SaferSources() {
    return std::string("; use --user with ") + kPasswordVariable + ", or --netrc";
}

}  // namespace

std::string PasswordInArgumentWarning() {
    return std::string(kWarning) +
           "the password in the address is visible to other users in the process list" +
           SaferSources();
}

std::string PasswordInListWarning(const std::string& file) {
    return std::string(kWarning) + "the passwords in the addresses of " + file +
           " are kept in the clear, for anyone who can read the file" + SaferSources();
}

std::string IgnoredPasswordWarning(const std::string& what) {
    return std::string(kWarning) + "--user and its password are used, not " + what;
}

PasswordSources SystemPasswordSources(std::ostream& err) {
    return {
        // Taken: the variable leaves the environment, so that nothing this process starts
        // inherits the password and /proc does not show it for longer than needed.
        [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            if (value == nullptr) return std::nullopt;
            std::string taken(value);
            ::unsetenv(name.c_str());
            return taken;
        },
        [] { return ::isatty(STDIN_FILENO) == 1; },
        [&err](const std::string& prompt) { return ReadHiddenLine(STDIN_FILENO, prompt, err); },
    };
}

std::string ResolvePassword(CommandLineLogin& credentials, const std::string& address,
                            const PasswordSources& sources) {
    if (credentials.user.empty()) return "";
    if (auto fromEnvironment = sources.environment(kPasswordVariable)) {
        credentials.password = std::move(*fromEnvironment);
        return "";
    }
    if (sources.stdinIsTerminal()) {
        if (auto typed =
                sources.askHidden("Password for " + credentials.user + " at " + address + ": ")) {
            credentials.password = std::move(*typed);
            return "";
        }
        return "no password was typed for " + credentials.user;
    }
    if (credentials.netrc || !credentials.netrcFile.empty()) return "";
    return std::string("--user needs a password: set ") + kPasswordVariable +
           " or run from a terminal";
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
