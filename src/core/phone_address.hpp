// SPDX-License-Identifier: GPL-3.0-or-later
// What an address may hold before a request is made with it, and how it is shown.
//
// An address is what a user types for a telephone, with or without a page path after it:
// an optional "http://" or "https://", an optional "user:password@" up to the address's last
// "@", a host (a bracketed IPv6 literal included), an optional ":" and port, then the path from
// the first "/" after the host. An address book's address has a scheme and a path that may hold
// "@" (users named by mail address, LDAP filters): there the user part ends at the last "@" of
// the authority, see AddressKind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The "user:password@" part of an address, taken apart and percent-decoded.
struct UserInfo {
    bool present = false;        // the address holds an "@" before its path
    bool passwordGiven = false;  // and a ":" before that "@", even with nothing after it
    std::string user;
    std::string password;
};

// Where the "user:password@" part of an address may end. The password may hold "/", "?", "#",
// "@" and ":" as typed; the user part holds none of ":", "/", "?", "#" (they are percent-encoded).
enum class AddressKind {
    // A telephone: its page path holds no "@", so the user part runs to the address's last "@".
    Telephone,
    // An address book ("scheme://..."): the user part runs to the last "@" before the first "/",
    // "?" or "#" after the host, so an "@" in the path stays in the path. A ":" followed by
    // digits and then "/", "?" or "#" reads as a port: such a password is percent-encoded.
    AddressBook,
};

// The part between the scheme prefix and the path: [user:password@]host[:port].
struct AddressAuthority {
    size_t start = 0;  // offset in the address, after an http:// or https:// prefix
    size_t end = 0;    // offset of the first "/" after the host, or the address's length
    size_t at = std::string_view::npos;  // offset of the address's last "@", npos when none
    // Offset of the first ":" before that "@" (the password follows it), npos when none.
    size_t colon = std::string_view::npos;
};
AddressAuthority FindAuthority(std::string_view address, AddressKind kind = AddressKind::Telephone);

// "host[:port]" taken apart; port is the text after the ":", nullopt when there is no ":".
struct HostAndPort {
    std::string_view host;
    std::optional<std::string_view> port;
};
HostAndPort SplitHostAndPort(std::string_view hostAndPort);

// The user and password of an address's "user:password@" part.
UserInfo ReadUserInfo(std::string_view address, AddressKind kind = AddressKind::Telephone);

// The address without its "user:password@" part.
std::string WithoutUserInfo(std::string_view address, AddressKind kind = AddressKind::Telephone);

// The address as a key for one telephone, however it is spelled: without its
// "user:password@" part, its scheme and its scheme's default port (80, 443 for https), the host
// in lower case, a port as the number it reads as, no "/" at the end. "HTTP://Phone1:80/" and
// "phone1" give "phone1"; "10.0.0.5:8080/pdir.htm" stays as it is.
std::string NormalizedAddress(std::string_view address);

// The address without any "/" at its end after the host, as a browser may spell it:
// "http://10.0.0.5/" gives "http://10.0.0.5", to which the pages' paths are added.
std::string WithoutTrailingSlashes(std::string_view address);

// The address with the ":password" of its "user:password@" part left out (the user stays), as
// it may be kept in a plain settings file.
std::string WithoutPassword(std::string_view address, AddressKind kind = AddressKind::Telephone);

// The address as it may be shown in a log or a message: the password of a "user:password@"
// part reads "***" and every control character (DEL included) a blank.
std::string ShownAddress(std::string_view address, AddressKind kind = AddressKind::Telephone);

// "%XX" becomes the byte XX; a "%" without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text);

// True when text holds a byte below 0x20 or DEL.
bool HasControlChar(std::string_view text);

// Why no request may be made to this address: a control character or a blank in it (they would
// end or split the request's head), or the option list's line marker "<cr>". Empty when there
// is none. Every request and every list of addresses judges an address by this one rule.
std::string AddressTextProblem(std::string_view address);

// Why this port text is no port: empty when it is a number from 1 to 65535 as the engine reads
// integers, else a reason. port receives the number as read when there is one.
std::string PortProblem(std::string_view text, int& port);

}  // namespace quillet
