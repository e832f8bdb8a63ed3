// SPDX-License-Identifier: GPL-3.0-or-later
// What the LDAP readers of every platform share: the parts of an LDAP address, and the contact
// an entry's attributes give.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact.hpp"

namespace quillet {

// An LDAP address (RFC 4516) taken apart, each part percent-decoded.
struct LdapUrl {
    enum class Scope { Base = 0, OneLevel = 1, Subtree = 2 };
    bool secure = false;                  // ldaps://
    std::string host;                     // an IPv6 literal without its brackets
    int port = 0;                         // 0: the scheme's (389, 636)
    std::string base;                     // the base DN
    std::vector<std::string> attributes;  // empty: all
    // Without a scope in the address the subtree below the base is read: the base alone (the
    // standard's default) is an organisational unit, not the people in it.
    Scope scope = Scope::Subtree;
    std::string filter = "(objectClass=*)";
};

// The address taken apart; nullopt when it is not an LDAP address or a part is malformed (a bad
// port or scope, a bad percent escape, an extension marked critical).
std::optional<LdapUrl> ParseLdapUrl(std::string_view url);

// The kind of number an attribute holds: telephoneNumber work, mobile mobile, homePhone home,
// any other telephone attribute other; nullopt for fax and pager numbers and for attributes
// that hold no telephone number.
std::optional<NumberKind> LdapNumberKind(std::string_view attribute);

// The contact of one entry, from its attributes' values in the order they are read: the name
// from displayName, else cn (the first value of each), the numbers by LdapNumberKind.
class LdapEntryContact {
public:
    void Add(std::string_view attribute, std::string value);
    // The contact; an entry with neither name nor number gives an empty one.
    Contact Take();

private:
    Contact contact_;
    std::string displayName_;
    std::string cn_;
};

}  // namespace quillet
