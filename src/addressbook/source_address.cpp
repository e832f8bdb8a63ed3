// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/source_address.hpp"

#include <array>

#include "core/text.hpp"

namespace quillet {
namespace {

struct SchemeKind {
    std::string_view scheme;
    SourceKind kind;
};
constexpr std::array<SchemeKind, 4> kSchemes{{{"http", SourceKind::CardDav},
                                              {"https", SourceKind::CardDav},
                                              {"ldap", SourceKind::Ldap},
                                              {"ldaps", SourceKind::Ldap}}};

const SchemeKind* SchemeOf(std::string_view text) {
    for (const SchemeKind& s : kSchemes) {
        const std::string prefix = std::string(s.scheme) + "://";
        if (text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix)) {
            return &s;
        }
    }
    return nullptr;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool IsSourceAddress(std::string_view text) { return SchemeOf(text) != nullptr; }

std::optional<SourceAddress> ReadSourceAddress(std::string_view text) {
    const SchemeKind* scheme = SchemeOf(text);
    if (!scheme) return std::nullopt;
    if (!AddressTextProblem(text).empty()) {
        throw AddressBookError("the address book address holds a blank or a control character");
    }
    SourceAddress source;
    source.kind = scheme->kind;
    source.scheme = scheme->scheme;
    const size_t start = scheme->scheme.size() + 3;
    const size_t end = std::min(text.find_first_of("/?#", start), text.size());
    std::string_view authority = text.substr(start, end - start);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view info = authority.substr(0, at);
        const size_t colon = info.find(':');
        source.user.present = true;
        source.user.passwordGiven = colon != std::string_view::npos;
        source.user.user = PercentDecoded(info.substr(0, colon));
        if (source.user.passwordGiven)
            source.user.password = PercentDecoded(info.substr(colon + 1));
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with('[')) {
        source.host = std::string(authority.substr(1, authority.find(']') - 1));
    } else {
        source.host = std::string(authority.substr(0, authority.rfind(':')));
    }
    source.url = source.scheme + "://" + std::string(authority) + std::string(text.substr(end));
    if (source.host.empty()) {
        throw AddressBookError("the address book address " + source.url + " names no host");
    }
    return source;
}

}  // namespace quillet
