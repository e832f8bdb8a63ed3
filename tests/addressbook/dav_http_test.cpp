// SPDX-License-Identifier: GPL-3.0-or-later
// Where an address book's password may go, on the wire.
#include "addressbook/dav_http.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import_run.hpp"
#include "support/raw_listener.hpp"

namespace quillet::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kChallenge = HttpReply("HTTP/1.1 401 Unauthorized", "",
                                         "WWW-Authenticate: Basic realm=\"dav\"\r\n"
                                         "Connection: close\r\n");

TEST(DavHttp, PasswordIsNotSentToAnotherServerAnAnswerNames) {
    RawListener other({{kChallenge}});
    const std::string elsewhere = "http://127.0.0.1:" + std::to_string(other.Port()) + "/book/";
    RawListener home({{kChallenge},
                      {HttpReply("HTTP/1.1 301 Moved Permanently", "",
                                 "Location: " + elsewhere + "\r\nConnection: close\r\n")}});
    const std::string url = "http://alice:secret@127.0.0.1:" + std::to_string(home.Port()) + "/";
    const CacheOf cache(url);

    const Result r = RunWith({"import", url});
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(other.WaitForRequests(1, std::chrono::seconds(5)));
    EXPECT_THAT(home.Request(1), HasSubstr("Authorization: Basic"));
    EXPECT_THAT(other.Request(0), Not(HasSubstr("Authorization")));
    EXPECT_THAT(r.err, Not(HasSubstr("secret")));
}

// Multiget answers are repetitive text: the server is asked to compress them, and what is
// counted as moved is what went over the wire.
TEST(DavHttp, AsksForACompressedAnswerAndReadsIt) {
    std::string card;
    for (int i = 0; i < 40; ++i) card += "BEGIN:VCARD\r\nFN:Jan\r\nTEL:201\r\nEND:VCARD\r\n";
    // gzip of card, 71 bytes.
    const std::string gzipped(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x73\x72\x75\xf7\xf4\xb3\x0a\x73\x76\x0c"
        "\x72\xe1\xe5\x72\xf3\xb3\xf2\x4a\xcc\xe3\xe5\x0a\x71\xf5\xb1\x32\x32\x30\xe4\xe5"
        "\x72\xf5\x73\x81\xc9\x39\x8d\x2a\x1c\x55\x38\xaa\x70\x54\xe1\xa8\xc2\x51\x85\xa4"
        "\x2b\x04\x00\x21\x12\x4f\x2a\x68\x06\x00\x00",
        71);
    RawListener server({{HttpReply("HTTP/1.1 200 OK", gzipped,
                                   "Content-Encoding: gzip\r\nConnection: close\r\n")}});
    DavHttp dav({}, "127.0.0.1");
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/card.vcf";
    const DavAnswer answer = dav.Send("GET", url, "", "");
    EXPECT_THAT(server.Request(0), HasSubstr("Accept-Encoding: "));
    EXPECT_THAT(server.Request(0), HasSubstr("gzip"));
    EXPECT_EQ(answer.body, card);
    EXPECT_LT(dav.BytesMoved(), static_cast<long long>(card.size()));
}

}  // namespace
}  // namespace quillet::test
