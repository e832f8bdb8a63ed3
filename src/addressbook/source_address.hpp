// SPDX-License-Identifier: GPL-3.0-or-later
// The address of an address book: a CardDAV server over http(s) or an LDAP directory, with
// an optional "user:password@" part that is taken apart and never sent as part of the URL.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/phone_address.hpp"

namespace quillet {

// A failure of an address-book import, in words for the user.
class AddressBookError : public std::runtime_error {
    using runtime_error::runtime_error;
};

enum class SourceKind { CardDav, Ldap };

struct SourceAddress {
    SourceKind kind = SourceKind::CardDav;
    std::string scheme;  // lower case: "http", "https", "ldap" or "ldaps"
    std::string url;     // the address without its "user:password@" part
    std::string host;    // the host name (an IPv6 literal without its brackets)
    UserInfo user;       // the "user:password@" part, percent-decoded
};

// True when text starts with "http://", "https://", "ldap://" or "ldaps://" (any letter case).
bool IsSourceAddress(std::string_view text);

// The address taken apart; nullopt when it is not an address-book address. A control character
// or a blank anywhere in it is refused (AddressBookError), as it could split a request.
std::optional<SourceAddress> ReadSourceAddress(std::string_view text);

}  // namespace quillet
