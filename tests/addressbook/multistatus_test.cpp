// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/multistatus.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(Multistatus, NamespacesAreMatchedByUriNotByPrefix) {
    // The default namespace, another prefix for DAV: and CardDAV as the default inside a prop.
    const auto ms = ReadMultistatus(
        R"(<?xml version="1.0"?><x:multistatus xmlns:x="DAV:"><x:response><x:href> /a/b.vcf </x:href>
<x:propstat><x:prop><x:getetag>"e1"</x:getetag><address-data xmlns="urn:ietf:params:xml:ns:carddav">BEGIN:VCARD&#13;
FN:Ben &amp; Co
END:VCARD</address-data></x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>
<response xmlns="DAV:"><href>/a/</href><propstat><prop><resourcetype><collection/><A:addressbook
xmlns:A="urn:ietf:params:xml:ns:carddav"/></resourcetype></prop><status>HTTP/1.1 200 OK</status>
</propstat></response><getetag xmlns="urn:other">"not DAV"</getetag></x:multistatus>)");
    ASSERT_TRUE(ms);
    ASSERT_EQ(ms->responses.size(), 2u);
    EXPECT_EQ(ms->responses[0].href, "/a/b.vcf");
    EXPECT_EQ(ms->responses[0].etag, "\"e1\"");
    EXPECT_EQ(*ms->responses[0].addressData, "BEGIN:VCARD\r\nFN:Ben & Co\nEND:VCARD");
    EXPECT_TRUE(ms->responses[1].collection);
    EXPECT_TRUE(ms->responses[1].addressBook);
}

TEST(Multistatus, PropertiesOfAFailedPropstatAreNotRead) {
    const auto ms = ReadMultistatus(
        R"(<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><response><href>/</href>
<propstat><prop><current-user-principal><href>/u/</href></current-user-principal></prop>
<status>HTTP/1.1 200 OK</status></propstat><propstat><prop><C:addressbook-home-set><href>/x/</href>
</C:addressbook-home-set><sync-token>t</sync-token></prop><status>HTTP/1.1 404 Not Found</status>
</propstat></response></multistatus>)");
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->responses[0].principals, std::vector<std::string>{"/u/"});
    EXPECT_TRUE(ms->responses[0].homeSets.empty());
    EXPECT_EQ(ms->responses[0].syncToken, "");
}

TEST(Multistatus, SyncAnswerGivesTokenAndDeletedMembers) {
    const auto ms = ReadMultistatus(
        R"(<d:multistatus xmlns:d="DAV:"><d:sync-token>http://x/sync/2</d:sync-token>
<d:response><d:href>/b/gone.vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
<d:response><d:href>/b/new.vcf</d:href><d:propstat><d:prop><d:getetag>"2"</d:getetag></d:prop>
<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>)");
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->syncToken, "http://x/sync/2");
    EXPECT_EQ(ms->responses[0].status, 404);
    EXPECT_EQ(ms->responses[1].status, 0);
    EXPECT_EQ(ms->responses[1].etag, "\"2\"");
}

TEST(Multistatus, TruncatedSyncAnswerMarksTheCollectionWith507) {
    // As a server cuts a sync answer short: the collection's own response carries 507.
    const auto ms = ReadMultistatus(
        R"(<D:multistatus xmlns:D="DAV:"><D:response><D:href>/b/1.vcf</D:href><D:propstat><D:prop>
<D:getetag>"1"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
<D:response><D:href>/b/</D:href><D:status>HTTP/1.1 507 Insufficient Storage</D:status>
<D:error><D:number-of-matches-within-limits/></D:error></D:response>
<D:sync-token>http://x/sync/1233</D:sync-token></D:multistatus>)");
    ASSERT_TRUE(ms);
    ASSERT_EQ(ms->responses.size(), 2u);
    EXPECT_EQ(ms->responses[0].etag, "\"1\"");
    EXPECT_EQ(ms->responses[1].href, "/b/");
    EXPECT_EQ(ms->responses[1].status, 507);
    EXPECT_EQ(ms->syncToken, "http://x/sync/1233");
}

TEST(Multistatus, WhatIsNoMultistatus) {
    for (const char* text : {"", "<html>Not Found</html>", "<multistatus/>",
                             "<multistatus xmlns=\"DAV:\"><response>", "\xff\xfe<"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadMultistatus(text));
    }
}

TEST(Multistatus, EntitiesAreNotExpandedAndNothingIsLoaded) {
    const auto ms = ReadMultistatus(
        R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY file SYSTEM "file:///etc/passwd">
<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<multistatus xmlns="DAV:"><response><href>&file;&b;/x</href></response></multistatus>)");
    ASSERT_TRUE(ms);
    EXPECT_EQ(ms->responses[0].href, "/x");
}

TEST(Multistatus, ValidSyncTokenPrecondition) {
    EXPECT_TRUE(NamesInvalidSyncToken(R"(<error xmlns="DAV:"><valid-sync-token/></error>)"));
    EXPECT_FALSE(NamesInvalidSyncToken(R"(<error xmlns="DAV:"><need-privileges/></error>)"));
    EXPECT_FALSE(NamesInvalidSyncToken("valid-sync-token"));
}

TEST(Multistatus, StatusLineCodes) {
    struct Case {
        const char* line;
        int code;
    };
    for (const Case& c :
         {Case{"HTTP/1.1 200 OK", 200}, Case{"HTTP/1.1 404", 404}, Case{"HTTP/1.1 20", 0},
          Case{"HTTP/1.1 008 Not Found", 0}, Case{"HTTP/1.1 2000 OK", 0}, Case{"HTTP/1.1 600 X", 0},
          Case{"garbage", 0}, Case{"", 0}}) {
        EXPECT_EQ(StatusLineCode(c.line), c.code) << c.line;
    }
}

}  // namespace
}  // namespace quillet
