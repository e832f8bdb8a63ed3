// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/multistatus.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <string>

#include "addressbook/source_address.hpp"
#include "core/shared_library.hpp"

namespace quillet {
namespace {

// Turns a WebDAV XML answer into plain structs. The text is parsed by a libxml2 opened at run
// time, the root element is checked, and the tree is walked from responses through their propstats
// down to single properties. Elements are recognised by namespace and local name, and unknown ones
// are passed over. The two public readers each open the library and parse for themselves, so no
// state is kept between calls.
constexpr std::string_view kDav = "DAV:";
constexpr std::string_view kCardDav = "urn:ietf:params:xml:ns:carddav";

// libxml2 opened when an answer is read rather than linked into the program: it brings ICU
// along, which a run that reads no address book (and a file import of Windows-1252 text) never
// loads.
class XmlLibrary {
public:
    XmlLibrary() {
        // library_ is already set up here, as member initializers run before the constructor's
        // body. One missing function is enough to throw, so an existing object has all three
        // pointers set.
        if (library_.Loaded() && library_.Resolve("xmlReadMemory", readMemory) &&
            library_.Resolve("xmlFreeDoc", freeDoc) &&
            library_.Resolve("xmlDocGetRootElement", rootElement)) {
            return;
        }
        throw AddressBookError("libxml2 cannot be loaded: " + library_.Error());
    }
    // decltype takes the signatures from libxml2's headers without creating a link-time reference
    // to the functions.
    decltype(&::xmlReadMemory) readMemory = nullptr;
    decltype(&::xmlFreeDoc) freeDoc = nullptr;
    decltype(&::xmlDocGetRootElement) rootElement = nullptr;

private:
    // QUILLET_XML_LIBRARY: the file name of the libxml2 built against (CMakeLists.txt).
    SharedLibrary library_{QUILLET_XML_LIBRARY};
};

struct FreeDocument {
    // The deleter carries the function pointer because its address is known only at run time.
    decltype(&::xmlFreeDoc) free;
    void operator()(xmlDoc* doc) const { free(doc); }
};
using Document = std::unique_ptr<xmlDoc, FreeDocument>;

// Parses without entity expansion, DTD loading or network access; errors are not printed.
Document Parse(const XmlLibrary& xml, std::string_view text) {
    // xmlReadMemory takes the size as an int. Longer text yields a null document, which callers
    // treat like text that is not XML.
    if (text.size() > static_cast<size_t>(INT_MAX)) return Document(nullptr, {xml.freeDoc});
    return Document(xml.readMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                    {xml.freeDoc});
}

// Prefixes are irrelevant: D:href and x:href both match when their prefix is bound to "DAV:".
bool Is(const xmlNode* node, std::string_view ns, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           ns == reinterpret_cast<const char*>(node->ns->href) &&
           name == reinterpret_cast<const char*>(node->name);
}

std::string Text(const xmlNode* node) {
    std::string text;
    for (const xmlNode* c = node->children; c; c = c->next) {
        // Only direct text and CDATA children count and are joined in order; the text of nested
        // elements is left out.
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
            text += reinterpret_cast<const char*>(c->content);
        }
    }
    return text;
}

// Servers may indent their XML, so "\n  /book/1.vcf\n" becomes "/book/1.vcf". Text of blanks alone
// becomes empty.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The element children of node, walked by a callback.
template <typename F>
void Children(const xmlNode* node, F&& f) {
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) f(c);
    }
}

std::vector<std::string> Hrefs(const xmlNode* node) {
    std::vector<std::string> hrefs;
    Children(node, [&](const xmlNode* c) {
        if (Is(c, kDav, "href")) hrefs.push_back(Trimmed(Text(c)));
    });
    return hrefs;
}

bool Holds(const xmlNode* node, std::string_view ns, std::string_view name, int depth = 0) {
    // Limits the recursion on deeply nested answers: children are depth 0, so matches are found up
    // to nine levels below node. A sync-collection inside supported-report and report is three
    // levels down.
    if (depth > 8) return false;
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (Is(c, ns, name) || Holds(c, ns, name, depth + 1)) return true;
    }
    return false;
}

void ReadProperty(const xmlNode* p, DavResource& r) {
    if (Is(p, kDav, "getetag")) {
        r.etag = Trimmed(Text(p));
    } else if (Is(p, kCardDav, "address-data")) {
        // Not trimmed, unlike the other texts, so the vCard keeps its line breaks.
        r.addressData = Text(p);
    } else if (Is(p, kDav, "resourcetype")) {
        r.collection = Holds(p, kDav, "collection");
        r.addressBook = Holds(p, kCardDav, "addressbook");
    } else if (Is(p, kDav, "current-user-principal")) {
        r.principals = Hrefs(p);
    } else if (Is(p, kCardDav, "addressbook-home-set")) {
        r.homeSets = Hrefs(p);
    } else if (Is(p, kDav, "sync-token")) {
        r.syncToken = Trimmed(Text(p));
    } else if (Is(p, kDav, "supported-report-set")) {
        r.syncReport = Holds(p, kDav, "sync-collection");
    }
}

DavResource ReadResponse(const xmlNode* response) {
    DavResource r;
    Children(response, [&](const xmlNode* c) {
        // The first non-empty href names the resource; later ones do not replace it.
        if (Is(c, kDav, "href") && r.href.empty()) {
            r.href = Trimmed(Text(c));
        } else if (Is(c, kDav, "status")) {
            r.status = StatusLineCode(Text(c));
        } else if (Is(c, kDav, "propstat")) {
            // prop and status are both collected before either is used, so their order within the
            // propstat does not matter.
            const xmlNode* prop = nullptr;
            int status = 0;
            Children(c, [&](const xmlNode* s) {
                if (Is(s, kDav, "prop")) prop = s;
                if (Is(s, kDav, "status")) status = StatusLineCode(Text(s));
            });
            // A server lists properties it lacks under a status such as 404; those are skipped and
            // the fields keep their defaults. A missing or malformed status reads as 0 and is
            // skipped too.
            if (prop && status >= 200 && status < 300) {
                Children(prop, [&](const xmlNode* p) { ReadProperty(p, r); });
            }
        }
    });
    return r;
}

}  // namespace

// In "HTTP/1.1 207 Multi-Status" the first blank is at 8, the digits are read from 9 to 11, and
// the blank at 12 ends them, giving 207. "HTTP/1.1 2070" gives 0, because a fourth digit follows.
int StatusLineCode(std::string_view line) {
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) return 0;
    int code = 0;
    size_t i = blank + 1;
    int digits = 0;
    for (; i < line.size() && digits < 3 && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
        code = code * 10 + (line[i] - '0');
    }
    // A status code is three digits from 100 to 599 (RFC 9110), followed by a blank or nothing.
    const bool ended = i == line.size() || line[i] == ' ';
    return digits == 3 && ended && code >= 100 && code <= 599 ? code : 0;
}

std::optional<Multistatus> ReadMultistatus(std::string_view xml) {
    // Declared before doc and therefore destroyed after it, since freeing doc calls into the
    // library.
    const XmlLibrary library;
    const Document doc = Parse(library, xml);
    if (!doc) return std::nullopt;
    const xmlNode* root = library.rootElement(doc.get());
    if (!root || !Is(root, kDav, "multistatus")) return std::nullopt;
    Multistatus result;
    Children(root, [&](const xmlNode* c) {
        if (Is(c, kDav, "response")) {
            result.responses.push_back(ReadResponse(c));
        } else if (Is(c, kDav, "sync-token")) {
            // This token is a direct child of the root and applies to the whole answer; one found
            // inside a propstat goes to its DavResource instead.
            result.syncToken = Trimmed(Text(c));
        }
    });
    return result;
}

bool NamesInvalidSyncToken(std::string_view xml) {
    const XmlLibrary library;
    const Document doc = Parse(library, xml);
    if (!doc) return false;
    const xmlNode* root = library.rootElement(doc.get());
    // The precondition may sit at any level that Holds reaches below a DAV: error root. A body
    // that is not XML, or has another root, gives false.
    return root && Is(root, kDav, "error") && Holds(root, kDav, "valid-sync-token");
}

}  // namespace quillet
