// SPDX-License-Identifier: GPL-3.0-or-later
// The WebDAV multistatus answer (RFC 4918) with the properties an address-book client reads:
// CardDAV (RFC 6352), the current user's principal (RFC 5397) and collection sync (RFC 6578).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// One <response>: a resource and the properties the server found for it.
struct DavResource {
    std::string href;
    int status = 0;  // the response's own status (e.g. 404 for a deleted member); 0 when none
    std::string etag;
    std::optional<std::string> addressData;  // the vCard, when asked for and given
    bool collection = false;
    bool addressBook = false;
    bool syncReport = false;              // the supported reports include sync-collection
    std::string syncToken;                // the collection's sync-token property
    std::vector<std::string> principals;  // current-user-principal hrefs
    std::vector<std::string> homeSets;    // addressbook-home-set hrefs
};

struct Multistatus {
    std::vector<DavResource> responses;
    std::string syncToken;  // a sync-collection answer's new token
};

// The answer's resources, properties from a propstat with a 2xx status only. nullopt when the
// text is not XML with a DAV: multistatus root. Entities are not expanded and nothing outside
// the text is loaded.
std::optional<Multistatus> ReadMultistatus(std::string_view xml);

// The status code of a status line such as "HTTP/1.1 404 Not Found"; 0 when there is none or
// it is not a code from 100 to 599.
int StatusLineCode(std::string_view line);

// Whether an error answer's body names the DAV:valid-sync-token precondition.
bool NamesInvalidSyncToken(std::string_view xml);

}  // namespace quillet
