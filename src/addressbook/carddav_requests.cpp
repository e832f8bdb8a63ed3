// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/carddav_requests.hpp"

#include "core/character_references.hpp"

namespace quillet {
namespace {

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr char kNamespaces[] = " xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"";

}  // namespace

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
std::string MultigetBody(const std::vector<std::string>& hrefs, std::size_t from, std::size_t to) {
    std::string body = std::string(kXmlHead) +
                       "<c:addressbook-multiget xmlns=\"DAV:\" "
                       "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><prop><getetag/>"
                       "<c:address-data/></prop>";
    for (std::size_t i = from; i < to; ++i) body += "<href>" + EscapeMarkup(hrefs[i]) + "</href>";
    return body + "</c:addressbook-multiget>";
}

// Every card that has a name or a number; some servers refuse a query without a filter.
std::string QueryBody() {
    return std::string(kXmlHead) + "<c:addressbook-query" + kNamespaces +
           "><d:prop><d:getetag/><c:address-data/></d:prop><c:filter test=\"anyof\">"
           "<c:prop-filter name=\"FN\"/><c:prop-filter name=\"N\"/><c:prop-filter name=\"TEL\"/>"
           "</c:filter></c:addressbook-query>";
}

}  // namespace quillet
