// SPDX-License-Identifier: GPL-3.0-or-later
// A loopback TCP listener for wire tests: records each request's raw bytes and answers with
// scripted bytes, stalls, resets or garbage. It serves one connection at a time on its own
// thread and stops promptly when destroyed, also in the middle of a stall.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/unique_fd.hpp"

namespace quillet::test {

// What the listener does on one connection, after it has read the request (its header block
// and as many body bytes as Content-Length announces, or until the peer stops sending).
struct RawScript {
    // Bytes of the answer.
    std::string reply;
    // Wait this long before sending anything (a stall before the headers).
    std::chrono::milliseconds delayBefore{0};
    // Send only this many bytes of the reply, then wait delayAfter (a stall mid-body).
    std::size_t sendFirst = std::string::npos;
    std::chrono::milliseconds delayAfter{0};
    // Send the rest of the reply in pieces of pieceSize bytes with this gap between them.
    std::size_t pieceSize = 0;
    std::chrono::milliseconds pieceGap{0};
    // End the connection with a reset (RST) instead of an orderly close; with sendFirst, the
    // reset comes after delayAfter and the rest of the reply is never sent.
    bool reset = false;
};

// An HTTP answer with the given status line, extra header lines and body; Content-Length is
// added from the body unless contentLength is given (>= 0) or is -2 (no header at all).
std::string HttpReply(const std::string& statusLine, const std::string& body,
                      const std::string& headers = "", long long contentLength = -1);

using quillet::UniqueFd;

class RawListener {
public:
    // Connection i follows scripts[i]; connections past the end follow the last script.
    explicit RawListener(std::vector<RawScript> scripts);
    // Connection i follows scriptOf(i): a server whose every answer differs from the last.
    explicit RawListener(std::function<RawScript(std::size_t)> scriptOf);
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:" + port, the way a user types a telephone's address.
    std::string Address() const;

    // Raw bytes received on connection i so far ("" when there is no such connection).
    std::string Request(std::size_t i = 0) const;
    std::size_t Connections() const;
    // Waits until n connections have been accepted and read; false on time-out.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Start();
    void Handle(UniqueFd fd, const RawScript& script, std::size_t index);
    // Sleeps up to d; false when the listener is stopping.
    bool Pause(std::chrono::milliseconds d);
    bool Stopping() const;

    std::function<RawScript(std::size_t)> scriptOf_;
    UniqueFd listen_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> requests_;
    std::size_t finishedReads_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// A loopback port that refuses connections for as long as the object lives: its socket is bound
// and never listens, so no other program can start listening on the port in between (a port
// merely found free a moment ago may be taken by the next connection made elsewhere).
class RefusingPort {
public:
    RefusingPort();
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    UniqueFd fd_;
    int port_ = 0;
};

}  // namespace quillet::test
