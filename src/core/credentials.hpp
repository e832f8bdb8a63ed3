// SPDX-License-Identifier: GPL-3.0-or-later
// A user name and password for a telephone's web pages, wherever they come from: an address,
// the command line, the sign-in dialog or the keyring.
#pragma once

#include <string>

namespace quillet {

struct Credentials {
    std::string user;
    std::string password;

    bool operator==(const Credentials&) const = default;
};

}  // namespace quillet
