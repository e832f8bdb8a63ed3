// SPDX-License-Identifier: GPL-3.0-or-later
// The bodies of the WebDAV and CardDAV requests the CardDAV reader sends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillet {

// A PROPFIND for what leads to address books: resource types, the current user's principal and
// the address book home.
std::string DiscoveryBody();

// A PROPFIND for the members of a book and their ETags.
std::string EtagListBody();

// A sync-collection report from token ("" for all members).
std::string SyncBody(const std::string& token);

// An addressbook-multiget of hrefs[from, to).
std::string MultigetBody(const std::vector<std::string>& hrefs, std::size_t from, std::size_t to);

// An addressbook-query for every card that has a name or a number.
std::string QueryBody();

}  // namespace quillet
