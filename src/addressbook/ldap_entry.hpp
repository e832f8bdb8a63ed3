// SPDX-License-Identifier: GPL-3.0-or-later
// What the LDAP readers of every platform share: the parts of an LDAP address, the bounds of a
// search, the words of a failure and of the clear-text warning, and the contact an entry's
// attributes give.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/read_deadline.hpp"
#include "addressbook/source_address.hpp"
#include "core/contact.hpp"

namespace quillet {

// An LDAP address (RFC 4516) taken apart, each part percent-decoded.
struct LdapUrl {
    enum class Scope { Base = 0, OneLevel = 1, Subtree = 2 };
    bool secure = false;                  // ldaps://
    std::string host;                     // an IPv6 literal without its brackets
    int port = 0;                         // 0: the scheme's (389, 636)
    std::string base;                     // the base DN
    std::vector<std::string> attributes;  // empty: all
    // Without a scope in the address the subtree below the base is read: the base alone (the
    // standard's default) is an organisational unit, not the people in it.
    Scope scope = Scope::Subtree;
    std::string filter = "(objectClass=*)";
    bool startTls = false;  // the extension "StartTLS": switch to TLS before the bind
};

// The address taken apart; nullopt when it is not an LDAP address or a part is malformed (a bad
// port or scope, a bad percent escape, an extension marked critical that is not StartTLS).
std::optional<LdapUrl> ParseLdapUrl(std::string_view url);

// Whether an extension of an LDAP address (RFC 4516) asks for StartTLS: "StartTLS" in any letter
// case or its OID, critical ("!") or not.
bool IsStartTlsExtension(std::string_view extension);

// How an LDAP operation failed, from the client library's code: the password was refused, the
// server could not be reached or did not answer in time, or anything else.
enum class LdapFailureClass { WrongPassword, NoConnection, Other };

// The failure of the operation what ("refused the search", ...) at host, with the client
// library's reason, and its kind for a face that words it itself.
AddressBookError LdapFailure(const std::string& host, LdapFailureClass failure,
                             const std::string& what, const std::string& reason);

// What one paged search reads at most, as a CardDAV run is bounded: pages and entries, and the
// import's deadline.
inline constexpr int kMaxLdapPages = 5000;
inline constexpr std::size_t kMaxLdapEntries = 50000;

// Keeps a paged search within those bounds and stops a server that gives a cookie it gave
// before (it would be asked for the same pages for ever).
class PagedSearchBounds {
public:
    using Clock = ReadDeadline::Clock;
    PagedSearchBounds(std::string host, ReadDeadline deadline)
        : host_(std::move(host)), deadline_(std::move(deadline)) {}

    // Keeps an entry's contact in contacts when it has a name or a number, at now: a page is read
    // one entry at a time, so that a server's one huge page is stopped at the bound, not held
    // whole. Raises AddressBookError past the bound of entries or the deadline.
    void Add(Contact contact, std::vector<Contact>& contacts, Clock::time_point now) const;

    // After a page that brought the entries to entries and gave cookie ("" on the last page),
    // at now. Raises AddressBookError past a bound or on a cookie given before.
    void AfterPage(std::size_t entries, std::string_view cookie, Clock::time_point now);

private:
    void Check(std::size_t entries, Clock::time_point now) const;

    std::string host_;
    ReadDeadline deadline_;
    int pages_ = 0;
    std::set<std::string, std::less<>> cookies_;
};

// The kind of number an attribute holds: telephoneNumber work, mobile mobile, homePhone home,
// any other telephone attribute other; nullopt for fax and pager numbers and for attributes
// that hold no telephone number.
std::optional<NumberKind> LdapNumberKind(std::string_view attribute);

// The contact of one entry, from its attributes' values in the order they are read: the name
// from displayName, else cn (the first value of each), the numbers by LdapNumberKind.
class LdapEntryContact {
public:
    void Add(std::string_view attribute, std::string value);
    // The contact; an entry with neither name nor number gives an empty one.
    Contact Take();

private:
    Contact contact_;
    std::string displayName_;
    std::string cn_;
};

}  // namespace quillet
