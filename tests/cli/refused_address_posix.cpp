// SPDX-License-Identifier: GPL-3.0-or-later
#include <netinet/in.h>
#include <sys/socket.h>

#include "cli_run.hpp"
#include "core/unique_fd.hpp"

namespace quillet::test {

std::string RefusedAddress() {
    // A port the system has just handed out and taken back: nothing listens on it.
    const UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), length);
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&addr), &length);
    return "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

}  // namespace quillet::test
