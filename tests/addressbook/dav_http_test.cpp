// SPDX-License-Identifier: GPL-3.0-or-later
// Where an address book's password may go, on the wire.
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

}  // namespace
}  // namespace quillet::test
