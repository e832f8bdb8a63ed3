// SPDX-License-Identifier: GPL-3.0-or-later
// An LDAP server on a loopback port that answers every bind with success and every search with
// one page of people, each with a name and a number, and no paging cookie: a directory that
// ignores the paged-results control. The page has a given number of entries, or no end at all
// (it is sent until the client abandons the search or leaves). It serves one connection at a
// time on its own thread and stops promptly when destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>

#include "core/unique_fd.hpp"

namespace quillet::test {

class LdapPageServer {
public:
    // entries: the page's size; nullopt for a page without end.
    explicit LdapPageServer(std::optional<std::size_t> entries);
    ~LdapPageServer();
    LdapPageServer(const LdapPageServer&) = delete;
    LdapPageServer& operator=(const LdapPageServer&) = delete;

    int Port() const { return port_; }
    // "ldap://127.0.0.1:PORT/dc=example,dc=org".
    std::string Url() const;
    // Waits until a client has abandoned a search (an LDAP abandon request); false on time-out.
    bool WaitForAbandon(std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Handle(const UniqueFd& fd);

    std::optional<std::size_t> entries_;
    UniqueFd listen_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> abandoned_{false};
    std::thread thread_;
};

}  // namespace quillet::test
