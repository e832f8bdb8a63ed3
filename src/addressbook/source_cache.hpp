// SPDX-License-Identifier: GPL-3.0-or-later
// What the last run of an address-book source left for the next: the entries it gave (for the
// shrink brake), and per address book its sync token and its cards with their ETags, so that a
// later run asks only for what changed. A card is kept as the contacts it gave, so that a later
// run does not read thousands of unchanged vCards again.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact.hpp"

namespace quillet {

struct CachedCard {
    std::string etag;
    std::vector<Contact> contacts;  // what the card's vCard gives
};

struct CachedBook {
    std::string syncToken;
    std::map<std::string, CachedCard> cards;  // by the card's href
};

struct SourceCache {
    // Entries the last run with each category filter gave, by the filter in lower case ("" for
    // none): a run with another filter neither meets nor replaces another's count.
    std::map<std::string, int> entries;
    std::map<std::string, CachedBook> books;  // by the address book's URL
};

// The key of a category filter in SourceCache::entries.
std::string CategoryKey(std::string_view category);

// The largest cache that is written and read. Address books with photos run to tens of
// megabytes; a cache keeps only names and numbers.
inline constexpr std::size_t kMaxCacheBytes = std::size_t{512} << 20;

// $XDG_CACHE_HOME/quillet, else $HOME/.cache/quillet; "" when neither is set.
std::string DefaultCacheFolder();

// The cache file of a source in folder: its name is a digest of the source's address (without a
// password), so no address appears in a file name.
std::string SourceCacheFile(const std::string& folder, const std::string& sourceKey);

// The cache in file; an empty cache when the file is missing. Raises AddressBookError, naming the
// file to remove, when it cannot be read (larger than kMaxCacheBytes, among others) or is not
// one this version wrote (a line that does not parse, another format).
SourceCache ReadSourceCache(const std::string& file);

// Writes the cache, replacing the file whole; the folder is made (for the user only) when
// missing. Raises FileError when it cannot be written or would exceed kMaxCacheBytes.
void WriteSourceCache(const std::string& file, const SourceCache& cache);

// The cache as bytes and back; ParseSourceCache gives nothing for anything malformed.
std::string SourceCacheText(const SourceCache& cache);
std::optional<SourceCache> ParseSourceCache(std::string_view text);

}  // namespace quillet
