// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/carddav_reader.hpp"

#include <set>

#include "addressbook/multistatus.hpp"
#include "addressbook/source_address.hpp"
#include "core/character_references.hpp"
#include "core/contacts_vcard.hpp"

namespace quillet {
namespace {

constexpr int kMultiStatus = 207;
constexpr int kNotFound = 404;
// RFC 6578: the status of the collection's own response in a sync answer the server cut short.
constexpr int kInsufficientStorage = 507;
constexpr int kMaxRedirects = 5;
// Sync answers asked for one after another when a server keeps cutting them short.
constexpr int kMaxSyncPages = 10000;
// Cards asked for in one multiget: keeps each answer well below the transfer's size limit.
constexpr size_t kMultigetBatch = 100;

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr char kNamespaces[] = " xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"";

// No sync-token here: a server works out a book's token from all its cards, and the sync report
// is tried on every book anyway.
std::string DiscoveryBody() {
    return std::string(kXmlHead) + "<d:propfind" + kNamespaces +
           "><d:prop><d:resourcetype/><d:current-user-principal/><c:addressbook-home-set/>"
           "</d:prop></d:propfind>";
}

std::string EtagListBody() {
    return std::string(kXmlHead) + "<d:propfind" + kNamespaces +
           "><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>";
}

std::string SyncBody(const std::string& token) {
    return std::string(kXmlHead) + "<d:sync-collection" + kNamespaces + "><d:sync-token>" +
           EscapeMarkup(token) +
           "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
           "</d:sync-collection>";
}

// DAV: is the default namespace here: a first import names every card of the book in these
// bodies, and a prefix on each of its thousands of hrefs would add a tenth to what is sent.
std::string MultigetBody(const std::vector<std::string>& hrefs, size_t from, size_t to) {
    std::string body = std::string(kXmlHead) +
                       "<c:addressbook-multiget xmlns=\"DAV:\" "
                       "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><prop><getetag/>"
                       "<c:address-data/></prop>";
    for (size_t i = from; i < to; ++i) body += "<href>" + EscapeMarkup(hrefs[i]) + "</href>";
    return body + "</c:addressbook-multiget>";
}

// Every card that has a name or a number; some servers refuse a query without a filter.
std::string QueryBody() {
    return std::string(kXmlHead) + "<c:addressbook-query" + kNamespaces +
           "><d:prop><d:getetag/><c:address-data/></d:prop><c:filter test=\"anyof\">"
           "<c:prop-filter name=\"FN\"/><c:prop-filter name=\"N\"/><c:prop-filter name=\"TEL\"/>"
           "</c:filter></c:addressbook-query>";
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Book {
    std::string url;
};

// A listed member: its ETag, and its href as the server spelled it (to ask for it again).
struct Listed {
    std::string etag;
    std::string href;
};

// What a sync report gave: the members changed (all of them without a token) and those deleted,
// by their hrefs' keys.
struct SyncChanges {
    std::string token;
    std::map<std::string, Listed> listed;
    std::set<std::string> deleted;
};

class Reader {
public:
    Reader(DavHttp& http, const LogSink& log) : http_(http), log_(log) {}

    // Sends the request, following redirects (never from https to http).
    DavAnswer Follow(const std::string& method, std::string& url, const std::string& depth,
                     const std::string& body) {
        for (int hop = 0;; ++hop) {
            DavAnswer answer = http_.Send(method, url, depth, body);
            if (http_.BytesMoved() > kMaxBytesPerRun) {
                throw TooLarge(std::to_string(kMaxBytesPerRun >> 20) + " MiB");
            }
            if (!IsRedirect(answer.status) || answer.redirect.empty() || hop == kMaxRedirects) {
                return answer;
            }
            if (url.starts_with("https:") && !answer.redirect.starts_with("https:")) {
                throw AddressBookError("the address book at " + url +
                                       " redirects to an address without TLS");
            }
            url = http_.Resolve(url, answer.redirect);
        }
    }

    // A PROPFIND's resources; nullopt when the answer is no multistatus.
    std::optional<Multistatus> Propfind(std::string& url, const std::string& depth,
                                        const std::string& body, long& status) {
        const DavAnswer answer = Follow("PROPFIND", url, depth, body);
        status = answer.status;
        if (answer.status != kMultiStatus) return std::nullopt;
        return ReadMultistatus(answer.body);
    }

    std::vector<Book> Discover(std::string url) {
        long status = 0;
        std::optional<Multistatus> self;
        if (IsServerRoot(url)) {
            // RFC 6764: the server's well-known place leads to the user's principal.
            std::string known = http_.Resolve(url, "/.well-known/carddav");
            self = Propfind(known, "0", DiscoveryBody(), status);
            if (self) url = known;
        }
        if (!self) self = Propfind(url, "0", DiscoveryBody(), status);
        if (!self || self->responses.empty()) throw Refused(url, "PROPFIND", status);
        const DavResource& here = self->responses.front();
        if (here.addressBook) return {{url}};

        std::vector<std::string> homes;
        for (const std::string& h : here.homeSets) homes.push_back(http_.Resolve(url, h));
        if (homes.empty() && !here.principals.empty()) {
            std::string principal = http_.Resolve(url, here.principals.front());
            if (auto p = Propfind(principal, "0", DiscoveryBody(), status);
                p && !p->responses.empty()) {
                for (const std::string& h : p->responses.front().homeSets) {
                    homes.push_back(http_.Resolve(principal, h));
                }
            }
            if (homes.empty()) homes.push_back(principal);
        }
        if (homes.empty()) homes.push_back(url);
        if (homes.size() > kMaxBooksPerRun) {
            throw TooLarge(std::to_string(kMaxBooksPerRun) + " places of address books");
        }

        std::vector<Book> books;
        std::set<std::string> seen;
        for (std::string home : homes) {
            auto listing = Propfind(home, "1", DiscoveryBody(), status);
            if (!listing) throw Refused(home, "PROPFIND", status);
            for (const DavResource& r : listing->responses) {
                if (!r.addressBook) continue;
                std::string book = http_.Resolve(home, r.href);
                if (seen.insert(book).second) books.push_back({std::move(book)});
                if (books.size() > kMaxBooksPerRun) {
                    throw TooLarge(std::to_string(kMaxBooksPerRun) + " address books");
                }
            }
        }
        if (books.empty()) throw AddressBookError("no address book was found at " + url);
        return books;
    }

    // The book's cards; cached holds the cache's state of the book and receives the new one.
    void ReadBook(const Book& book, CachedBook& cached) {
        std::map<std::string, Listed> listed;  // changed or all members, by href key
        std::set<std::string> deleted;
        // A cache written before hrefs were keyed keeps them as the server spelled them.
        std::map<std::string, CachedCard> keyed;
        for (auto& [href, card] : cached.cards) keyed[Key(book, href)] = std::move(card);
        cached.cards = std::move(keyed);
        bool incremental = false;
        std::string token;
        std::string how;
        if (auto sync = SyncCollection(book, cached.syncToken, how)) {
            incremental = !cached.syncToken.empty();
            token = std::move(sync->token);
            listed = std::move(sync->listed);
            deleted = std::move(sync->deleted);
        } else {
            std::string url = book.url;
            long status = 0;
            auto listing = Propfind(url, "1", EtagListBody(), status);
            if (!listing) throw Refused(book.url, "PROPFIND", status);
            for (const DavResource& r : listing->responses) {
                if (r.collection || IsBookItself(book, r.href)) continue;
                listed[Key(book, r.href)] = {r.etag, r.href};
            }
        }

        // Counted as listed: a sync answer lists what changed, the cache holds the rest.
        cards_ += incremental ? listed.size() + cached.cards.size() : listed.size();
        if (cards_ > kMaxCardsPerRun) {
            throw TooLarge(std::to_string(kMaxCardsPerRun) + " cards");
        }
        CachedBook now;
        now.syncToken = token;
        if (incremental) {
            now.cards = std::move(cached.cards);
            for (const std::string& href : deleted) now.cards.erase(href);
        } else {
            // Read whole: what the cache holds and the listing does not is gone.
            deleted.clear();
            for (const auto& [href, card] : cached.cards) {
                if (!listed.contains(href)) deleted.insert(href);
            }
        }
        std::vector<std::string> wanted;  // as the server spelled them
        for (const auto& [href, member] : listed) {
            const std::string& etag = member.etag;
            const auto old = cached.cards.find(href);
            if (!incremental && old != cached.cards.end() && !etag.empty() &&
                old->second.etag == etag) {
                now.cards[href] = std::move(old->second);
            } else if (incremental && now.cards.contains(href) && !etag.empty() &&
                       now.cards[href].etag == etag) {
                continue;
            } else {
                wanted.push_back(member.href);
            }
        }
        Fetch(book, wanted, now);
        if (log_) {
            log_("address book " + book.url + ": " + std::to_string(now.cards.size()) + " cards; " +
                 std::to_string(wanted.size()) + " fetched, " + std::to_string(deleted.size()) +
                 " deleted" + (incremental ? " since the last run (sync token)" : how));
        }
        cached = std::move(now);
    }

private:
    static bool IsServerRoot(const std::string& url) {
        const size_t start = url.find("://");
        const size_t path = url.find('/', start + 3);
        return path == std::string::npos || url.substr(path) == "/";
    }

    bool IsBookItself(const Book& book, const std::string& href) const {
        const std::string key = Key(book, href);
        const std::string self = NormalizedHref(book.url);
        return key == self || key + "/" == self;
    }

    std::string Key(const Book& book, const std::string& href) const {
        return NormalizedHref(http_.Resolve(book.url, href));
    }

    AddressBookError TooLarge(const std::string& bound) const {
        return AddressBookError("the address book at " + http_.Host() + " holds more than " +
                                bound + ": not read");
    }

    AddressBookError Refused(const std::string& url, const std::string& what, long status) {
        return AddressBookError("the address book at " + url + " answered " + what + " with HTTP " +
                                std::to_string(status));
    }

    // The sync report's changes; nullopt when the server has no sync for the book. A refused
    // token is dropped and the book is synced afresh. An answer cut short is followed by the
    // next, asked with the token it gave, until one is whole (RFC 6578).
    std::optional<SyncChanges> SyncCollection(const Book& book, std::string& token,
                                              std::string& how) {
        std::string url = book.url;
        DavAnswer answer = Follow("REPORT", url, "0", SyncBody(token));
        if (answer.status != kMultiStatus && !token.empty() &&
            (answer.status == 403 || answer.status == 409 || NamesInvalidSyncToken(answer.body))) {
            if (log_) log_("address book " + book.url + ": the sync token was refused; read whole");
            token.clear();
            answer = Follow("REPORT", url, "0", SyncBody(token));
        }
        how = token.empty() ? " (read whole)" : "";
        if (answer.status != kMultiStatus) {
            how = " (read whole, no sync)";
            token.clear();
            return std::nullopt;
        }
        SyncChanges changes;
        std::string asked = token;
        for (int page = 1;; ++page) {
            const std::optional<Multistatus> result = ReadMultistatus(answer.body);
            if (!result)
                throw AddressBookError("the address book at " + book.url +
                                       " gave a sync answer that cannot be read");
            if (!AddSyncPage(book, *result, changes)) return changes;
            if (changes.token.empty() || changes.token == asked || page == kMaxSyncPages) {
                throw AddressBookError("the address book at " + book.url +
                                       " cut its list of changes short without a way on to the "
                                       "rest");
            }
            asked = changes.token;
            answer = Follow("REPORT", url, "0", SyncBody(asked));
            if (answer.status != kMultiStatus) throw Refused(book.url, "REPORT", answer.status);
        }
    }

    // Adds one sync answer to changes, a later answer overriding an earlier one for a member;
    // true when the server cut the answer short.
    bool AddSyncPage(const Book& book, const Multistatus& page, SyncChanges& changes) const {
        bool truncated = false;
        for (const DavResource& r : page.responses) {
            if (r.status == kInsufficientStorage) {
                truncated = true;
            } else if (IsBookItself(book, r.href)) {
                continue;
            } else if (r.status == kNotFound) {
                changes.listed.erase(Key(book, r.href));
                changes.deleted.insert(Key(book, r.href));
            } else {
                changes.deleted.erase(Key(book, r.href));
                changes.listed[Key(book, r.href)] = {r.etag, r.href};
            }
        }
        changes.token = page.syncToken;
        return truncated;
    }

    void Fetch(const Book& book, const std::vector<std::string>& hrefs, CachedBook& into) {
        for (size_t from = 0; from < hrefs.size(); from += kMultigetBatch) {
            const size_t to = std::min(hrefs.size(), from + kMultigetBatch);
            std::string url = book.url;
            const DavAnswer answer = Follow("REPORT", url, "1", MultigetBody(hrefs, from, to));
            if (answer.status != kMultiStatus) return Query(book, into);
            Store(book, answer, into);
        }
    }

    // Every card of the book through a query, for a server that refuses a multiget.
    void Query(const Book& book, CachedBook& into) {
        std::string url = book.url;
        const DavAnswer answer = Follow("REPORT", url, "1", QueryBody());
        if (answer.status != kMultiStatus) throw Refused(book.url, "REPORT", answer.status);
        into.cards.clear();
        Store(book, answer, into);
    }

    void Store(const Book& book, const DavAnswer& answer, CachedBook& into) {
        auto cards = ReadMultistatus(answer.body);
        if (!cards)
            throw AddressBookError("the address book at " + book.url +
                                   " gave cards that cannot be read");
        for (DavResource& r : cards->responses) {
            if (r.addressData) {
                into.cards[Key(book, r.href)] = {r.etag, ReadVCards(*r.addressData)};
            }
        }
    }

    DavHttp& http_;
    const LogSink& log_;
    std::size_t cards_ = 0;  // listed so far in this run
};

}  // namespace

std::vector<Contact> ReadCardDav(DavHttp& http, const std::string& url,
                                 std::map<std::string, CachedBook>& books, const LogSink& log) {
    Reader reader(http, log);
    std::map<std::string, CachedBook> now;
    for (const Book& book : reader.Discover(url)) {
        CachedBook& state = now[book.url];
        if (auto old = books.find(book.url); old != books.end()) state = std::move(old->second);
        reader.ReadBook(book, state);
    }
    books = std::move(now);
    std::vector<Contact> contacts;
    for (const auto& [bookUrl, book] : books) {
        for (const auto& [href, card] : book.cards) {
            contacts.insert(contacts.end(), card.contacts.begin(), card.contacts.end());
        }
    }
    return contacts;
}

}  // namespace quillet
