// SPDX-License-Identifier: GPL-3.0-or-later
// Faults below HTTP (stalls, resets, garbage) need the socket itself: a bare TCP server that
// reads the request head and then misbehaves as told, one thread per connection.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/unique_fd.hpp"
#include "directory_store.hpp"
#include "sim_options.hpp"

namespace quillet::sim {

// Whether the fault needs the raw server rather than the HTTP one.
bool IsRawFault(Fault fault);

class RawFaultServer {
public:
    RawFaultServer(Fault fault, DirectoryStore& directory) : fault_(fault), directory_(directory) {}
    ~RawFaultServer() { Stop(); }
    RawFaultServer(const RawFaultServer&) = delete;
    RawFaultServer& operator=(const RawFaultServer&) = delete;

    // Listens on host:port (0 picks a free port) and returns the bound port. Throws
    // std::runtime_error when the address cannot be resolved or bound.
    int Bind(const std::string& host, int port);
    // Accepts connections on a thread of its own.
    void Run();
    // Stops accepting, ends open connections and waits for their threads.
    void Stop();

private:
    void AcceptLoop();
    void ReadRequestHead(int fd);
    void HoldOpen(int fd);
    std::string FullPage();
    std::string HalfPage();
    void Drip(int fd, const std::string& bytes, size_t piece, std::chrono::milliseconds gap);
    void Repeat(int fd, const std::string& bytes);
    bool Pause(std::chrono::milliseconds d);
    void Serve(UniqueFd connection);

    Fault fault_;
    DirectoryStore& directory_;
    UniqueFd listener_;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace quillet::sim
