// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/source_address.hpp"

#include <array>

#include "core/text.hpp"
#include "http/parsed_url.hpp"

namespace quillet {
namespace {

// Takes the text of an address-book address apart into a SourceAddress, and words the warning for
// a password sent in clear. A table of schemes decides which texts count as such addresses, their
// kind and their default port. ReadSourceAddress removes the user and password before the rest is
// parsed as a URL, then builds the key from the parsed parts. Another scheme gives nullopt, while
// a known scheme with an unusable remainder throws.
struct SchemeKind {
    std::string_view scheme;
    SourceKind kind;
    int port;  // the scheme's own
};
constexpr std::array<SchemeKind, 4> kSchemes{{{"http", SourceKind::CardDav, 80},
                                              {"https", SourceKind::CardDav, 443},
                                              {"ldap", SourceKind::Ldap, 389},
                                              {"ldaps", SourceKind::Ldap, 636}}};

const SchemeKind* SchemeOf(std::string_view text) {
    for (const SchemeKind& s : kSchemes) {
        const std::string prefix = std::string(s.scheme) + "://";
        if (text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace

bool IsSourceAddress(std::string_view text) { return SchemeOf(text) != nullptr; }

std::string ClearPasswordWarning(const SourceAddress& source, bool startTls) {
    std::string remedy;
    // StartTLS matters for ldap only: http is warned about whatever startTls says.
    if (source.scheme == "http") remedy = "https://";
    if (source.scheme == "ldap" && !startTls) remedy = "ldaps:// or --starttls";
    if (remedy.empty()) return {};
    return "warning: the password for the address book at " + source.host +
           " goes over the network in clear; use " + remedy;
}

std::optional<SourceAddress> ReadSourceAddress(std::string_view text) {
    const SchemeKind* scheme = SchemeOf(text);
    if (!scheme) return std::nullopt;
    // The text still holds any password here, so this message does not quote it; the later ones
    // quote source.url instead.
    if (!AddressTextProblem(text).empty()) {
        throw AddressBookError("the address book address holds a blank or a control character");
    }
    SourceAddress source;
    source.kind = scheme->kind;
    source.scheme = scheme->scheme;
    // The one rule for where a password ends, as for telephones; then libcurl reads the rest.
    source.user = ReadUserInfo(text, AddressKind::AddressBook);
    const std::string rest = WithoutUserInfo(text, AddressKind::AddressBook);
    source.url = source.scheme + rest.substr(source.scheme.size());
    // libcurl reads "http:///x" as the host x.
    const AddressAuthority authority = FindAuthority(text, AddressKind::AddressBook);
    const size_t hostStart =
        authority.at == std::string_view::npos ? authority.start : authority.at + 1;
    if (authority.end == hostStart) {
        throw AddressBookError("the address book address " + source.url + " names no host");
    }
    std::string problem;
    const std::optional<ParsedUrl> parts = ParseUrl(source.url, problem);
    if (!parts) {
        throw AddressBookError("the address book address " + source.url +
                               " cannot be read: " + problem);
    }
    source.host = parts->host;
    if (source.host.empty()) {
        throw AddressBookError("the address book address " + source.url + " names no host");
    }
    source.port = scheme->port;
    if (!parts->port.empty() && !PortProblem(parts->port, source.port).empty()) {
        throw AddressBookError("the address book address " + source.url + " names port " +
                               parts->port + ", which is not from 1 to 65535");
    }
    std::string path = parts->path;
    while (path.ends_with('/')) path.pop_back();
    const bool literal = source.host.find(':') != std::string::npos;
    source.key = source.scheme + "://" + (literal ? "[" : "") + AsciiLower(source.host) +
                 (literal ? "]" : "") + ":" + std::to_string(source.port) + path;
    return source;
}

}  // namespace quillet
