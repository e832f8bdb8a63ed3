// SPDX-License-Identifier: GPL-3.0-or-later
// Owns one POSIX file descriptor (a file, a socket, a pipe end) and closes it when destroyed.
#pragma once

#include <unistd.h>

#include <utility>

namespace quillet {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    // Closes now, ignoring the outcome; the owner is empty afterwards.
    void Reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }
    // Closes now and tells whether it succeeded: close() may report a deferred write error.
    bool Close() { return fd_ >= 0 && ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_ = -1;
};

}  // namespace quillet
