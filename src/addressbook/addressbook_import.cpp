// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/addressbook_import.hpp"

#include <algorithm>
#include <tuple>

#include "addressbook/carddav_reader.hpp"
#include "addressbook/ldap_reader.hpp"
#include "addressbook/source_address.hpp"
#include "addressbook/source_cache.hpp"
#include "core/regular_file.hpp"

namespace quillet {
namespace {

// An LDAP read returns before the cache is touched, so only a CardDAV read uses and updates
// cache.books.
std::vector<Contact> ReadSource(const SourceAddress& source, const AddressBookOptions& options,
                                SourceCache& cache, const LogSink& log) {
    // Created before the kind is chosen, so one time limit is handed to whichever reader runs.
    const ReadDeadline deadline(source.host, options.timeLimit);
    if (source.kind == SourceKind::Ldap) return ReadLdap(source, options.login, deadline, log);
    // As for LDAP: a password that may go out unencrypted is said before the first request.
    const std::optional<Credentials> offered = OfferedLogin(options.login, source.host);
    const std::string warning = ClearPasswordWarning(source);
    if (offered && !offered->password.empty() && !warning.empty() && log) log(warning);
    DavHttp http(options.login, source.host);
    std::vector<Contact> contacts = ReadCardDav(http, source.url, cache.books, deadline, log);
    if (log) {
        log("address book server " + source.host + ": " + std::to_string(http.Requests()) +
            " requests, " + std::to_string(http.BytesMoved()) + " bytes");
    }
    return contacts;
}

// A source is the address with its user, without a password.
std::string CacheKey(const SourceAddress& source) { return source.user.user + "@" + source.url; }

}  // namespace

// Gives an empty string when the address cannot be read as a source. The key includes the user, so
// two users of one URL have different keys.
std::string CacheFileOfSource(const std::string& folder, const std::string& address) {
    const std::optional<SourceAddress> source = ReadSourceAddress(address);
    return source ? SourceCacheFile(folder, CacheKey(*source)) : std::string();
}

// Only neighbouring entries are grouped, so a contact's entries must arrive next to each other;
// split up, they would sort as separate contacts.
void SortEntriesByName(std::vector<DirectoryEntry>& entries) {
    // A contact's entries stay together in their own order ("(werk)" before "(werk 2)"); the
    // contacts are ordered by their entries. Each name upper-cased once, not at every
    // comparison: a book holds thousands of entries.
    struct Keyed {
        std::string key;
        DirectoryEntry entry;
        auto Tie() const { return std::tie(key, entry.number, entry.name); }
    };
    std::vector<std::vector<Keyed>> contacts;
    for (DirectoryEntry& e : entries) {
        // No group is ever empty here, since each one gets an entry right after it is added; that
        // keeps front() valid.
        if (contacts.empty() || contacts.back().front().entry.contact != e.contact) {
            contacts.emplace_back();
        }
        // Braces evaluate from left to right, so the key is built before the entry is moved away.
        // The reverse order would read a moved-from name.
        contacts.back().push_back({AsciiUpper(e.name), std::move(e)});
    }
    // The first differing entry decides; if one contact's entries are the start of another's, the
    // shorter contact comes first.
    std::sort(contacts.begin(), contacts.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const Keyed& x, const Keyed& y) { return x.Tie() < y.Tie(); });
    });
    // The entries left here were moved from, so they are dropped before the sorted ones go back
    // in.
    entries.clear();
    for (auto& contact : contacts) {
        for (Keyed& k : contact) entries.push_back(std::move(k.entry));
    }
}

// A contact without categories passes only when no category is asked for.
bool InCategory(const Contact& contact, const std::string& category) {
    if (category.empty()) return true;
    return std::any_of(contact.categories.begin(), contact.categories.end(),
                       [&](const std::string& c) { return SameText(c, category); });
}

AddressBookShrank::AddressBookShrank(int given, int last)
    : AddressBookError("the address book gave " + std::to_string(given) + " entries, " +
                           std::to_string(last) + " last time: not used; --allow-shrink takes it",
                       Kind::Shrink),
      given_(given),
      last_(last) {}

ImportReport ImportAddressBook(PhonebookGrid& grid, const std::string& address,
                               const AddressBookOptions& options, const LogSink& log) {
    const std::optional<SourceAddress> source = ReadSourceAddress(address);
    if (!source) throw AddressBookError(address + " is not an address book address");
    const std::string cacheFile = options.cacheFolder.empty()
                                      ? std::string()
                                      : CacheFileOfSource(options.cacheFolder, address);
    SourceCache cache = cacheFile.empty() ? SourceCache{} : ReadSourceCache(cacheFile);

    // This changes the cache in memory only. A throw before WriteSourceCache leaves the file with
    // the state of the last import that got through.
    std::vector<Contact> contacts = ReadSource(*source, options, cache, log);
    // Filtered after the read, so the cached books keep the cards of every category.
    std::erase_if(contacts, [&](const Contact& c) { return !InCategory(c, options.category); });
    ImportReport report;
    std::vector<DirectoryEntry> entries =
        EntriesFromContacts(std::move(contacts), report, options.words.entries, options.numbers);
    SortEntriesByName(entries);

    const int given = static_cast<int>(entries.size());
    if (given == 0) {
        // The file import's rule: the counts line, then the failure; the grid stays as it was.
        if (log) log(options.words.Summary(report, source->url));
        throw NothingImported(source->url);
    }
    // Counts are kept per category key, so a small category is not measured against the whole
    // book.
    const std::string category = CategoryKey(options.category);
    const auto last = cache.entries.find(category);
    // With 101 entries last time, 50 are refused (100 < 101) and 51 pass. A first import has no
    // count to compare with.
    if (!options.allowShrink && last != cache.entries.end() && given * 2 < last->second) {
        throw AddressBookShrank(given, last->second);
    }
    FillDirectory(grid, entries, report);
    if (log) log(options.words.Summary(report, source->url));

    if (!cacheFile.empty()) {
        // A smaller result taken with allowShrink becomes the new measure: after 60 entries, 30
        // pass next time.
        cache.entries[category] = given;
        // The grid is already filled, so a FileError here costs only the saved cache and not the
        // import.
        try {
            WriteSourceCache(cacheFile, cache);
        } catch (const FileError& e) {
            if (log) log(std::string("warning: the address book cache was not saved: ") + e.what());
        }
    }
    return report;
}

}  // namespace quillet
