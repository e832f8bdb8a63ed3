// SPDX-License-Identifier: GPL-3.0-or-later
#include "raw_fault_server.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quillet::sim {

namespace {

constexpr size_t kMaxRequestHead = 64 * 1024;
constexpr int kPollMs = 100;
constexpr auto kHeadReadLimit = std::chrono::seconds(5);
// The pace of the trickling faults: each piece keeps a stall check content, none ends.
constexpr auto kTrickleGap = std::chrono::seconds(1);
constexpr auto kEndlessGap = std::chrono::milliseconds(100);
// Bytes no HTTP client can read as an answer: a TLS record head, NULs, no status line.
const char kGarbage[] = "\x16\x03\x01\x00\xa5garbage\x00\xff\xfe no status line\n";

void SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

bool SendSome(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}
}  // namespace

bool IsRawFault(Fault fault) {
    switch (fault) {
        case Fault::Stall:
        case Fault::StallMidBody:
        case Fault::ResetMidBody:
        case Fault::Garbage:
        case Fault::Trickle:
        case Fault::EndlessHeaders:
        case Fault::EndlessContinue:
            return true;
        default:
            return false;
    }
}

int RawFaultServer::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
        found == nullptr) {
        throw std::runtime_error("cannot resolve " + host);
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, ::freeaddrinfo);
    UniqueFd fd(::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol));
    // The port may hold connections in TIME_WAIT from a telephone that has just left it:
    // SO_REUSEADDR lets the socket bind beside those, and still refuses a port that another
    // program listens on (SO_REUSEPORT would share it, requests alternating between the two).
    const int yes = 1;
    if (fd.get() < 0 || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        ::bind(fd.get(), found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd.get(), 16) != 0) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    listener_ = std::move(fd);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

void RawFaultServer::Run() {
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

void RawFaultServer::Stop() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> open;
    {
        std::lock_guard lock(mutex_);
        open.swap(connections_);
    }
    for (auto& t : open) t.join();
    listener_.Reset();
}

void RawFaultServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listener_.get(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const int fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(UniqueFd(fd)); });
    }
}

// Reads until the end of the request head, the peer closing, or a limit.
void RawFaultServer::ReadRequestHead(int fd) {
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + kHeadReadLimit;
    char buffer[4096];
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos &&
           head.size() < kMaxRequestHead && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<size_t>(got));
    }
}

// Keeps the connection open, reading and dropping whatever comes, until the peer closes
// or the server stops.
void RawFaultServer::HoldOpen(int fd) {
    char buffer[4096];
    while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
    }
}

// The head and body of the directory page.
std::string RawFaultServer::FullPage() {
    const std::string page = directory_.Page();
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(page.size()) + "\r\n\r\n" + page;
}

// The head of a full page and the first half of its body.
std::string RawFaultServer::HalfPage() {
    const std::string page = directory_.Page();
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           std::to_string(page.size()) + "\r\n\r\n" + page.substr(0, page.size() / 2);
}

// Sends bytes in pieces of `piece` with `gap` between them, until all are sent, the peer
// goes or the server stops.
void RawFaultServer::Drip(int fd, const std::string& bytes, size_t piece,
                          std::chrono::milliseconds gap) {
    for (size_t at = 0; at < bytes.size() && !stopping_; at += piece) {
        if (!SendSome(fd, bytes.substr(at, piece)) || !Pause(gap)) return;
    }
}

// Sends the same bytes again and again, until the peer goes or the server stops.
void RawFaultServer::Repeat(int fd, const std::string& bytes) {
    while (!stopping_ && SendSome(fd, bytes) && Pause(kEndlessGap)) {
    }
}

// Waits up to d, in short steps so that a stop is noticed; false when the server stops.
bool RawFaultServer::Pause(std::chrono::milliseconds d) {
    const auto until = std::chrono::steady_clock::now() + d;
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kPollMs, 20)));
    }
    return !stopping_;
}

void RawFaultServer::Serve(UniqueFd connection) {
    const int fd = connection.get();
    ReadRequestHead(fd);
    switch (fault_) {
        case Fault::StallMidBody:
            SendAll(fd, HalfPage());
            [[fallthrough]];
        case Fault::Stall:
            HoldOpen(fd);
            break;
        case Fault::ResetMidBody: {
            SendAll(fd, HalfPage());
            // Let the half page reach the peer before the reset discards what is in flight.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            break;
        }
        case Fault::Trickle:
            Drip(fd, FullPage(), 1, kTrickleGap);
            break;
        case Fault::EndlessHeaders:
            if (SendSome(fd, "HTTP/1.0 200 OK\r\n")) Repeat(fd, "X-Padding: more\r\n");
            break;
        case Fault::EndlessContinue:
            Repeat(fd, "HTTP/1.1 100 Continue\r\n\r\n");
            break;
        case Fault::Garbage:
            SendAll(fd, std::string(kGarbage, sizeof kGarbage - 1));
            ::shutdown(fd, SHUT_WR);
            HoldOpen(fd);
            break;
        default:
            break;
    }
}

}  // namespace quillet::sim
