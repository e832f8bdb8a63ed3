// SPDX-License-Identifier: GPL-3.0-or-later
// The time one import from an address-book server may take, whatever the server does: a CardDAV
// server that keeps cutting its answers short with a fresh token, an LDAP server that pages or
// sends its entries slowly. Every reader checks the same deadline.
#pragma once

#include <chrono>
#include <string>

namespace quillet {

// The longest an import from one address-book server takes unless its caller says otherwise.
inline constexpr std::chrono::seconds kMaxReadTime{300};

class ReadDeadline {
public:
    using Clock = std::chrono::steady_clock;
    // host names the server in the message.
    ReadDeadline(std::string host, std::chrono::seconds limit,
                 Clock::time_point start = Clock::now())
        : host_(std::move(host)), limit_(limit), start_(start) {}

    // Raises AddressBookError once more than the limit has passed since the start; a clock that
    // steps back counts as no time passed.
    void Check(Clock::time_point now = Clock::now()) const;

private:
    std::string host_;
    std::chrono::seconds limit_;
    Clock::time_point start_;
};

}  // namespace quillet
