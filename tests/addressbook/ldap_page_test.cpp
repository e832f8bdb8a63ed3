// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of one import on the wire: an LDAP directory's one huge page is read an entry at a
// time and abandoned at the bound of entries, and the error names the bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addressbook/ldap_entry.hpp"
#include "import_run.hpp"
#include "support/ldap_page_server.hpp"

namespace quillet::test {
namespace {

using ::testing::HasSubstr;

TEST(LdapPage, APageWithoutEndIsAbandonedAtTheBound) {
    const LdapPageServer server(std::nullopt);
    const CacheOf cache(server.Url());
    const Result r = RunWith({"import", server.Url()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("quillet-cli: the address book at 127.0.0.1 holds more than " +
                                 std::to_string(kMaxLdapEntries) + " entries: not read\n"));
    EXPECT_TRUE(server.WaitForAbandon(std::chrono::seconds(10))) << "the search was not abandoned";
}

TEST(LdapPage, OnePageWithoutCookieUpToTheBoundIsRead) {
    struct Case {
        std::size_t entries;
        std::string said;
    };
    const Case cases[] = {
        {kMaxLdapEntries, std::to_string(kMaxLdapEntries) + " entries in 1 page"},
        {kMaxLdapEntries + 1, "holds more than " + std::to_string(kMaxLdapEntries) + " entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const LdapPageServer server(c.entries);
        const CacheOf cache(server.Url());
        const Result r = RunWith({"import", server.Url()});
        EXPECT_EQ(r.status, c.entries > kMaxLdapEntries ? 1 : 0);
        EXPECT_THAT(r.err, HasSubstr(c.said));
    }
}

}  // namespace
}  // namespace quillet::test
