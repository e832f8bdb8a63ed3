// SPDX-License-Identifier: GPL-3.0-or-later
#include <winsock2.h>

#include "cli_run.hpp"

namespace quillet::test {

std::string RefusedAddress() {
    // A port the system has just handed out and taken back: nothing listens on it.
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), length);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length);
    ::closesocket(s);
    WSACleanup();
    return "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

}  // namespace quillet::test
