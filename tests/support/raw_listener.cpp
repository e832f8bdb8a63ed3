// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/raw_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace quillet::test {

namespace {

// Serves scripted replies on a loopback port from one background thread, which takes connections
// one after another, records each request and then answers it whole, in pieces, late or with a
// reset. The test and the thread share requests_, finishedReads_ and stop_ under mutex_, and
// changed_ wakes whoever waits for them. This is the longest a single poll waits before stop_ is
// looked at again, so the destructor's join is not held up by a silent peer.
constexpr int kPollMs = 20;

// A socket bound to a loopback port the system chooses; shared marks it SO_REUSEADDR.
UniqueFd BoundLoopbackSocket(bool shared = true) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM, 0));
    if (!fd) throw std::runtime_error("socket() failed");
    const int on = 1;
    if (shared) ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        throw std::runtime_error("bind() failed");
    }
    return fd;
}

int LocalPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// True once raw holds a whole request: its header block and the body its Content-Length
// announces.
bool RequestComplete(const std::string& raw) {
    const auto end = raw.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    // Keeps the line end of the last header but not the blank line. The search below needs a line
    // end in front of the name, so it cannot match inside another header's name.
    const std::string head = Lower(raw.substr(0, end + 2));
    std::size_t length = 0;
    const auto at = head.find("\r\ncontent-length:");
    if (at != std::string::npos) {
        // 17 is the length of the searched text, two characters of line end and 15 of name and
        // colon; strtoul skips the space that follows.
        length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }
    // With the blank line found at 50 and a length of 5, the request is whole at 50 + 4 + 5 = 59
    // bytes. Without the header the length stays 0.
    return raw.size() >= end + 4 + length;
}

}  // namespace

// A contentLength of -1 announces the body's real size, zero or more is announced as given even
// when the body differs, and anything below -1 leaves the header out. Each line in headers must
// bring its own line end.
std::string HttpReply(const std::string& statusLine, const std::string& body,
                      const std::string& headers, long long contentLength) {
    std::string reply = statusLine + "\r\n" + headers;
    if (contentLength == -1) contentLength = static_cast<long long>(body.size());
    if (contentLength >= 0) reply += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    return reply + "\r\n" + body;
}

// Not SO_REUSEADDR: a socket bound without it keeps every other socket off the port.
RefusingPort::RefusingPort() : fd_(BoundLoopbackSocket(false)), port_(LocalPort(fd_.get())) {}

RawListener::RawListener(std::vector<RawScript> scripts) {
    if (scripts.empty()) scripts.emplace_back();
    scriptOf_ = [scripts = std::move(scripts)](std::size_t i) {
        return scripts[std::min(i, scripts.size() - 1)];
    };
    Start();
}

RawListener::RawListener(std::function<RawScript(std::size_t)> scriptOf)
    : scriptOf_(std::move(scriptOf)) {
    Start();
}

void RawListener::Start() {
    listen_ = BoundLoopbackSocket();
    if (::listen(listen_.get(), 8) != 0) throw std::runtime_error("listen() failed");
    port_ = LocalPort(listen_.get());
    thread_ = std::thread([this] { Serve(); });
}

RawListener::~RawListener() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::string RawListener::Address() const { return "127.0.0.1:" + std::to_string(port_); }

std::string RawListener::Request(std::size_t i) const {
    std::lock_guard lock(mutex_);
    return i < requests_.size() ? requests_[i] : std::string();
}

std::size_t RawListener::Connections() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// Counts requests whose reading has ended, not accepted connections; one that the peer broke off
// counts too. False means that the time ran out.
bool RawListener::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return finishedReads_ >= n; });
}

bool RawListener::Stopping() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

// True when the full time has passed, false as soon as the listener is stopping, which callers
// take as the sign to give up.
bool RawListener::Pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, d, [&] { return stop_; });
}

void RawListener::Serve() {
    while (!Stopping()) {
        pollfd p{listen_.get(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        UniqueFd client(::accept(listen_.get(), nullptr, nullptr));
        if (!client) continue;
        std::size_t index;
        {
            std::lock_guard lock(mutex_);
            index = requests_.size();
            requests_.emplace_back();
        }
        Handle(std::move(client), scriptOf_(index), index);
    }
}

void RawListener::Handle(UniqueFd fd, const RawScript& script, std::size_t index) {
    // Read the request, until it is whole or the peer stops sending.
    std::string raw;
    char buffer[4096];
    while (!RequestComplete(raw) && !Stopping()) {
        pollfd p{fd.get(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        raw.append(buffer, static_cast<std::size_t>(n));
        std::lock_guard lock(mutex_);
        // Stored after each piece, so Request can show a request that is still incomplete.
        requests_[index] = raw;
    }
    {
        std::lock_guard lock(mutex_);
        ++finishedReads_;
    }
    changed_.notify_all();

    auto sendAll = [&](std::string_view bytes) {
        while (!bytes.empty()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed
            // peer an error here instead of a SIGPIPE that would end the test.
            const ssize_t n = ::send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    };

    if (!Pause(script.delayBefore)) return;
    std::string_view rest = script.reply;
    // npos means no split. With sendFirst 10 and a reply of 100 bytes, 10 go out, then comes the
    // delay, then the other 90, or none of them if the script resets.
    if (script.sendFirst != std::string::npos) {
        const auto first = std::min(script.sendFirst, rest.size());
        if (!sendAll(rest.substr(0, first))) return;
        rest.remove_prefix(first);
        if (!Pause(script.delayAfter)) return;
        if (script.reset) rest = {};
    }
    if (script.pieceSize > 0) {
        while (!rest.empty()) {
            const auto piece = std::min(script.pieceSize, rest.size());
            if (!sendAll(rest.substr(0, piece))) return;
            rest.remove_prefix(piece);
            // No gap follows the last piece: 25 bytes in pieces of 10 go out as 10, 10 and 5 with
            // two gaps.
            if (!rest.empty() && !Pause(script.pieceGap)) return;
        }
    } else if (!sendAll(rest)) {
        return;
    }

    if (script.reset) {
        // Lingering switched on with a time of zero makes close drop the connection at once.
        const linger hard{1, 0};
        ::setsockopt(fd.get(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        return;  // closing now sends RST
    }
    // Orderly close: end our side, then let the peer finish so that no unread byte turns the
    // close into a reset.
    ::shutdown(fd.get(), SHUT_WR);
    // Bounds the wait for a peer that keeps its side open, since the next connection is not served
    // until this one is done.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!Stopping() && std::chrono::steady_clock::now() < until) {
        pollfd p{fd.get(), POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        if (::recv(fd.get(), buffer, sizeof buffer, 0) <= 0) break;
    }
}

}  // namespace quillet::test
