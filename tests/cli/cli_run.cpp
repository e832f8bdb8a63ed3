// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_run.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <sstream>

#include "core/unique_fd.hpp"

namespace quillet::test {

Result RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Main(args, out, err);
    return {status, out.str(), err.str()};
}

Result RunCli(const std::vector<std::string>& args, const cli::PasswordSources& sources) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Main(args, out, err, sources);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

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
