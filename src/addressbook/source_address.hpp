// SPDX-License-Identifier: GPL-3.0-or-later
// The address of an address book: a CardDAV server over http(s) or an LDAP directory, with
// an optional "user:password@" part that is taken apart and never sent as part of the URL.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/peer_text.hpp"
#include "core/phone_address.hpp"

namespace quillet {

// A failure of an address-book import, in words for the user, and what kind of failure it is,
// for a face that words it in its own language.
class AddressBookError : public std::runtime_error {
public:
    // SignIn: the server asks for, or refused, the user name and password. Certificate: its
    // certificate did not verify. Unreachable: no answer, or the connection failed. Shrink: far
    // fewer entries than the last run, not used.
    enum class Kind { Other, SignIn, Certificate, Unreachable, Shrink };

    // The text may quote the server (its diagnostic, an address it named): a control character
    // in it is shown escaped (ShownPeerText).
    explicit AddressBookError(const std::string& text, Kind kind = Kind::Other)
        : runtime_error(ShownPeerText(text)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

enum class SourceKind { CardDav, Ldap };

struct SourceAddress {
    SourceKind kind = SourceKind::CardDav;
    std::string scheme;  // lower case: "http", "https", "ldap" or "ldaps"
    std::string url;     // the address without its "user:password@" part
    std::string host;    // the host name (an IPv6 literal without its brackets)
    int port = 0;        // the port the address names, else the scheme's own (80, 443, 389, 636)
    UserInfo user;       // the "user:password@" part, percent-decoded
    // The address book's own name for what is remembered of it (a password in the keyring):
    // scheme, host in lower case, port and path, "https://dav.example.org:443/users/alice@x".
    // Two address books that differ in any of them have different keys; a key never looks
    // like a telephone's ("host:port").
    std::string key;
};

// True when text starts with "http://", "https://", "ldap://" or "ldaps://" (any letter case).
bool IsSourceAddress(std::string_view text);

// The warning logged before a password goes to this address book over a connection without
// TLS (http://, or ldap:// without StartTLS), naming what encrypts it; empty when the connection
// is encrypted.
std::string ClearPasswordWarning(const SourceAddress& source, bool startTls = false);

// The address taken apart; nullopt when it is not an address-book address. A control character
// or a blank anywhere in it is refused (AddressBookError), as it could split a request.
std::optional<SourceAddress> ReadSourceAddress(std::string_view text);

}  // namespace quillet
