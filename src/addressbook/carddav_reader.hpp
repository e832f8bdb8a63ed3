// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every address book a CardDAV address leads to (RFC 6352, RFC 6764): an address book, a
// user's principal or the server's root. A book whose cache holds a sync token is asked only for
// what changed since (RFC 6578); a server that refuses the token or has no sync is read whole.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "addressbook/dav_http.hpp"
#include "addressbook/read_deadline.hpp"
#include "addressbook/source_cache.hpp"
#include "core/contact.hpp"
#include "core/text.hpp"

namespace quillet {

// What one run reads at most, whatever a server offers: address books (and the places that list
// them), cards listed in them all, and bytes moved; and the deadline the caller gives. A server
// past one of them is an error that names the bound.
inline constexpr std::size_t kMaxBooksPerRun = 100;
inline constexpr std::size_t kMaxCardsPerRun = 50000;
inline constexpr long long kMaxBytesPerRun = 1LL << 30;

// The contacts of every address book found at url, merged. books holds the cache's books on the
// way in and the books as read now on the way out. deadline is checked after every request.
// Raises AddressBookError.
std::vector<Contact> ReadCardDav(DavHttp& http, const std::string& url,
                                 std::map<std::string, CachedBook>& books,
                                 const ReadDeadline& deadline, const LogSink& log);

}  // namespace quillet
