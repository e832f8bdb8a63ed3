// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts from an LDAP directory: through OpenLDAP's client library (ldap_reader.cpp), on
// Windows through its own wldap32 (ldap_windows.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/dav_http.hpp"
#include "addressbook/ldap_entry.hpp"
#include "addressbook/read_deadline.hpp"
#include "addressbook/source_address.hpp"
#include "core/contact.hpp"
#include "core/text.hpp"

namespace quillet {

// The entries the address names (RFC 4516: base DN, attributes, scope, filter; without a scope
// the whole subtree below the base), asked for in pages so that a directory larger than the
// server's size limit comes whole. Binds with login.credentials (the login is the DN), else with
// the netrc entry of the host, else anonymously (on Windows: as the signed-in user). The entries
// are read one at a time and the search is abandoned at a bound (PagedSearchBounds) or the
// deadline. Raises AddressBookError.
std::vector<Contact> ReadLdap(const SourceAddress& source, const ServerLogin& login,
                              const ReadDeadline& deadline, const LogSink& log);

}  // namespace quillet
