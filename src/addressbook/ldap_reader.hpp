// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts from an LDAP directory through OpenLDAP's client library.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/dav_http.hpp"
#include "addressbook/source_address.hpp"
#include "core/contact.hpp"
#include "core/text.hpp"

namespace quillet {

// The kind of number an attribute holds: telephoneNumber work, mobile mobile, homePhone home,
// any other telephone attribute other; nullopt for fax and pager numbers and for attributes
// that hold no telephone number.
std::optional<NumberKind> LdapNumberKind(std::string_view attribute);

// What one paged search reads at most, as a CardDAV run is bounded: pages, entries and time.
inline constexpr int kMaxLdapPages = 5000;
inline constexpr std::size_t kMaxLdapEntries = 50000;
inline constexpr std::chrono::seconds kMaxLdapTime{300};

// Keeps a paged search within those bounds and stops a server that gives a cookie it gave
// before (it would be asked for the same pages for ever).
class PagedSearchBounds {
public:
    using Clock = std::chrono::steady_clock;
    PagedSearchBounds(std::string host, Clock::time_point start)
        : host_(std::move(host)), start_(start) {}

    // After a page that brought the entries to entries and gave cookie ("" on the last page),
    // at now. Raises AddressBookError past a bound or on a cookie given before.
    void AfterPage(std::size_t entries, std::string_view cookie, Clock::time_point now);

private:
    std::string host_;
    Clock::time_point start_;
    int pages_ = 0;
    std::set<std::string, std::less<>> cookies_;
};

// The entries the address names (RFC 4516: base DN, attributes, scope, filter; without a scope
// the whole subtree below the base), asked for in pages so that a directory larger than the
// server's size limit comes whole. Binds with login.credentials (the login is the DN), else with
// the netrc entry of the host, else anonymously. Raises AddressBookError.
std::vector<Contact> ReadLdap(const SourceAddress& source, const ServerLogin& login,
                              const LogSink& log);

}  // namespace quillet
