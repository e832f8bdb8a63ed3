// SPDX-License-Identifier: GPL-3.0-or-later
// The LDAP address rule of the Windows reader (which has no URL parser of its own to call),
// checked against OpenLDAP's ldap_url_parse, which the Linux reader uses.
#include <gtest/gtest.h>
#include <ldap.h>

#include <memory>

#include "addressbook/ldap_entry.hpp"

namespace quillet {
namespace {

struct FreeUrl {
    void operator()(LDAPURLDesc* d) const { ldap_free_urldesc(d); }
};

TEST(LdapUrl, PartsAsOpenLdapReadsThem) {
    for (const char* url : {
             "ldap://127.0.0.1:3890/ou=Staff,dc=example,dc=local??sub?(telephoneNumber=*)",
             "ldap://dc01.example.local/OU=Staff,DC=example,DC=local??one",
             "ldaps://ldap.example.org/dc=example,dc=org?cn,telephoneNumber,mobile?base",
             "LDAP://Host.Example.ORG:389/o=%C3%96rebro%20AB?cn?\?(cn=Zo%C3%AB*)",
             "ldap://[::1]:3890/dc=x??sub?(objectClass=person)?x-ext",
             "ldap://host/dc=x?%63n",
             "ldap://host/",
             "ldap://host",
             "ldap://host:65535/dc=x",
         }) {
        LDAPURLDesc* raw = nullptr;
        ASSERT_EQ(ldap_url_parse(url, &raw), LDAP_URL_SUCCESS) << url;
        const std::unique_ptr<LDAPURLDesc, FreeUrl> expected(raw);
        const std::optional<LdapUrl> parsed = ParseLdapUrl(url);
        ASSERT_TRUE(parsed) << url;
        EXPECT_EQ(parsed->secure, std::string_view(expected->lud_scheme) == "ldaps") << url;
        EXPECT_EQ(parsed->host, expected->lud_host ? expected->lud_host : "") << url;
        // OpenLDAP fills in the scheme's port where the address gives none.
        const int defaultPort = parsed->secure ? 636 : 389;
        EXPECT_EQ(parsed->port == 0 ? defaultPort : parsed->port, expected->lud_port) << url;
        EXPECT_EQ(parsed->base, expected->lud_dn ? expected->lud_dn : "") << url;
        std::vector<std::string> attributes;
        for (char** a = expected->lud_attrs; a && *a; ++a) attributes.emplace_back(*a);
        EXPECT_EQ(parsed->attributes, attributes) << url;
        if (expected->lud_filter) {
            EXPECT_EQ(parsed->filter, expected->lud_filter) << url;
        }
        // Where the address names a scope, both take it; without one this reader takes the
        // subtree, as the Linux reader does.
        if (std::string_view(url).find("?sub") != std::string_view::npos ||
            std::string_view(url).find("?one") != std::string_view::npos ||
            std::string_view(url).find("?base") != std::string_view::npos) {
            EXPECT_EQ(static_cast<int>(parsed->scope), expected->lud_scope) << url;
        } else {
            EXPECT_EQ(parsed->scope, LdapUrl::Scope::Subtree) << url;
        }
    }
}

TEST(LdapUrl, DefaultsAndMalformedAddresses) {
    const std::optional<LdapUrl> bare = ParseLdapUrl("ldap://host");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->filter, "(objectClass=*)");
    EXPECT_EQ(bare->port, 0);
    for (const char* bad :
         {"http://host/", "ldap://host:0/", "ldap://host:65536/", "ldap://host:x/",
          "ldap://host/dc=x??everything", "ldap://host/dc=%zz", "ldap://[::1/",
          "ldap://host/dc=x??\?\?!crit", "ldap://host/a?b?sub?c?d?e"}) {
        EXPECT_FALSE(ParseLdapUrl(bad)) << bad;
    }
}

// StartTLS asked for by the address's extension, critical or not, by name in any letter case or
// by its OID, beside other extensions; another critical extension still makes it unusable.
TEST(LdapUrl, TheStartTlsExtension) {
    struct Case {
        const char* url;
        bool startTls;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"ldap://host/dc=x", false},
             {"ldap://host/dc=x???\?StartTLS", true},
             {"ldap://host/dc=x???\?!StartTLS", true},
             {"ldap://host/dc=x???\?!starttls", true},
             {"ldap://host/dc=x???\?!1.3.6.1.4.1.1466.20037", true},
             {"ldap://host/dc=x???\?x-ext,!StartTLS", true},
             {"ldap://host/dc=x???\?%21StartTLS", true},
             {"ldap://host/dc=x???\?x-StartTLS", false},
         }) {
        const std::optional<LdapUrl> parsed = ParseLdapUrl(c.url);
        ASSERT_TRUE(parsed) << c.url;
        EXPECT_EQ(parsed->startTls, c.startTls) << c.url;
    }
    EXPECT_FALSE(ParseLdapUrl("ldap://host/dc=x???\?!StartTLS,!crit"));
}

}  // namespace
}  // namespace quillet
