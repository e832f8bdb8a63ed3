// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back what a telephone stored after a write and comparing it with what was sent.
#pragma once

#include <cstddef>
#include <string>

#include "core/phonebook_grid.hpp"
#include "core/text.hpp"
#include "phonelink/http_request.hpp"

namespace quillet::cli {

// Reads the telephone's directory at address into a grid of its own, retrying while the
// telephone refuses the connection or answers with an error (it restarts its web pages after a
// write) until the context's time-out (the default when none) has passed; a 401 and an address
// refused before anything was sent (not an address, no port from 1 to 65535) are not retried.
// Only the log lines of the last attempt are passed on. Then writes one line per entry that
// differs from what sent writes to print (UTF-8).
struct VerifyOutcome {
    bool read = false;     // the telephone's directory was read
    size_t differing = 0;  // entries that differ from what was sent
    int entries = 0;       // entries in use on the telephone
    bool Matches() const { return read && differing == 0; }
};
VerifyOutcome VerifyTelephone(const HttpContext& ctx, const PhonebookGrid& sent,
                              const std::string& address, const LogSink& print);

// What a telephone that matches holds: "holds the directory (12 entries)".
std::string HoldsDirectoryText(int entries);

}  // namespace quillet::cli
