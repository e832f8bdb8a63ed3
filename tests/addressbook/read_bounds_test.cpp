// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of one import on the wire: an LDAP directory's one huge page is read an entry at a
// time and abandoned at the bound of entries; a CardDAV server that never stops cutting its
// answers short is stopped by the import's deadline, and the error names the bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addressbook/addressbook_import.hpp"
#include "addressbook/ldap_entry.hpp"
#include "addressbook/source_address.hpp"
#include "import_run.hpp"
#include "radicale_server.hpp"
#include "support/ldap_page_server.hpp"
#include "support/raw_listener.hpp"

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

std::string Multistatus(const std::string& responses) {
    return HttpReply("HTTP/1.1 207 Multi-Status",
                     "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                     "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                         responses + "</d:multistatus>",
                     "Content-Type: application/xml\r\nConnection: close\r\n");
}

// Every sync answer is cut short (507) and gives a token never given before, a little slowly:
// without a deadline the import would go on for thousands of answers.
TEST(CardDavDeadline, AServerThatKeepsCuttingShortIsStoppedByTheDeadline) {
    RawListener server([](std::size_t i) {
        if (i == 0) {
            return RawScript{Multistatus(
                "<d:response><d:href>/book/</d:href><d:propstat><d:prop><d:resourcetype>"
                "<d:collection/><c:addressbook/></d:resourcetype></d:prop>"
                "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>")};
        }
        RawScript script{Multistatus(
            "<d:response><d:href>/book/m" + std::to_string(i) +
            ".vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>"
            "HTTP/1.1 200 OK</d:status></d:propstat></d:response><d:response><d:href>/book/"
            "</d:href><d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>"
            "<d:sync-token>t" +
            std::to_string(i) + "</d:sync-token>")};
        script.delayBefore = std::chrono::milliseconds(20);
        return script;
    });
    const std::string url = "http://" + server.Address() + "/book/";
    PhonebookGrid grid;
    AddressBookOptions options;
    options.timeLimit = std::chrono::seconds(1);
    std::vector<std::string> log;
    try {
        ImportAddressBook(grid, url, options,
                          [&](const std::string& line) { log.push_back(line); });
        ADD_FAILURE() << "the import ended without error";
    } catch (const AddressBookError& e) {
        EXPECT_STREQ(e.what(), "the address book at 127.0.0.1 took more than 1 second: not read");
    }
    EXPECT_GT(server.Connections(), 3u) << "the server was asked again with its fresh tokens";
}

}  // namespace
}  // namespace quillet::test
