// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the telephones on a network: every address is asked for its directory page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/network_range.hpp"

namespace quillet {

struct FoundTelephone {
    std::uint32_t ip = 0;
    std::string address;        // "10.0.0.17", with ":PORT" when the port is not 80
    bool spa50x = false;        // the page is an SPA50x page
    int entries = 0;            // entries in use
    bool asksPassword = false;  // answered 401: a telephone whose page is unread (model unknown)
};

struct ScanSettings {
    int port = 80;
    int jobs = 64;  // addresses asked at once
    std::uint32_t timeoutMs = 2000;
};

struct ScanResult {
    std::vector<FoundTelephone> found;  // in address order, those that asked for a password too
    std::size_t asked = 0;              // addresses asked
    std::size_t locked = 0;             // of found, those that answered the page with 401
};

// The model a found telephone's page names: "SPA502G" or "SPA922".
const char* ModelName(const FoundTelephone& telephone);

// Asks every address of ranges for "/pdir.htm" with one GET, without credentials (a password
// is never offered to whatever answers on a network), up to settings.jobs at once. An address
// whose answer is a 200 with a directory page is a telephone, and so is one that asks for a
// password (401) for that page: found is told at once (one call at a time, from the worker
// threads).
ScanResult ScanNetwork(const std::vector<AddressRange>& ranges, const ScanSettings& settings,
                       const std::function<void(const FoundTelephone&)>& found);

}  // namespace quillet
