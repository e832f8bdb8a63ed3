// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses as users type them, end to end: blanks around them, characters that would change
// the request, an IPv6 literal, and a user name and password inside them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/text.hpp"
#include "e2e/link_fixture.hpp"
#include "support/curl_error_text.hpp"

namespace quillet::e2e {
namespace {

// Passes addresses in awkward forms to Fetch and Push and reads the outcome from the return value,
// the log and what the telephone holds or was sent. Addresses the link can use lead to a running
// simulator, while those it must refuse point at a listener that counts connections. Log positions
// carry meaning: a fetch starts with its request line, and a push logs its own page fetch before
// any warning and the post. The tests that index the log therefore clear it first.
TEST_F(PhonebookLinkTest, BlanksAroundTheAddressAreDropped) {
    PhoneSimProcess sim(kSim, {"--directory", phoneFile_.string()});
    for (const std::string& typed :
         std::vector<std::string>{" " + sim.Address(), sim.Address() + " \t", "   "}) {
        log_.clear();
        const bool blank = Trim(typed).empty();
        EXPECT_EQ(Fetch(typed), !blank) << typed;
        EXPECT_EQ(log_.at(0),
                  blank ? "FOUT: Toestel IP is niet ingegeven" : FetchLine(sim.Address()));
    }
    log_.clear();
    grid_ = FullGrid();
    EXPECT_TRUE(Push(sim.Address() + " "));
    // Position 0 is the page fetch that a push begins with.
    EXPECT_EQ(log_.at(1), kHiddenEntryLine);
    EXPECT_EQ(log_.at(2), PostLine(sim.Address(), "/pdir.spa"));
}

TEST_F(PhonebookLinkTest, AnAddressThatWouldChangeTheRequestSendsNothing) {
    // The listener would answer a request with 200, so one that slipped through would show as a
    // connection and not merely as an error.
    RawListener phone({RawScript{test::HttpReply("HTTP/1.0 200 OK", "page")}});
    const std::string a = phone.Address();
    const std::string refused =
        "Error establish connection: " + test::CurlErrorText(CURLE_URL_MALFORMAT);
    struct Case {
        std::string address;
        std::string shown;  // the address as the start line shows it
    };
    // The line break is logged as two blanks, which keeps the log entry's address on a single
    // line. Adding 65536 to the port tests for truncation: a port of 40000 becomes 105536, which
    // cut to 16 bits is 40000 again and would reach the listener.
    const std::vector<Case> cases = {
        {a + "\r\nX-Injected: 1", a + "  X-Injected: 1"},
        {"127.0.0.1\n:" + std::to_string(phone.Port()),
         "127.0.0.1 :" + std::to_string(phone.Port())},
        {"127.0.0. 1:" + std::to_string(phone.Port()),
         "127.0.0. 1:" + std::to_string(phone.Port())},
        {"127.0.0.1:" + std::to_string(phone.Port() + 65536),
         "127.0.0.1:" + std::to_string(phone.Port() + 65536)},
        {"127.0.0.1:0", "127.0.0.1:0"},
        {"127.0.0.1:port", "127.0.0.1:port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        log_.clear();
        EXPECT_FALSE(Fetch(c.address));
        EXPECT_FALSE(Push(c.address));
        ASSERT_EQ(log_.size(), 4u);
        for (size_t i : {0u, 2u}) {
            EXPECT_EQ(log_[i].rfind("http: (", 0), 0u);
            EXPECT_NE(log_[i].find(") " + c.shown + "/pdir.htm header: "), std::string::npos)
                << log_[i];
            EXPECT_EQ(log_[i + 1], refused);
        }
    }
    // A connection made late would be missed by a count taken at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(phone.Connections(), 0u);
    EXPECT_TRUE(StateUnchanged(false));
}

TEST_F(PhonebookLinkTest, AnIpv6LiteralWithAPortIsReached) {
    PhoneSimProcess sim(kSim, {"--bind", "::1", "--directory", phoneFile_.string()});
    const std::string address = "[::1]:" + std::to_string(sim.Port());
    EXPECT_TRUE(Fetch(address)) << ::testing::PrintToString(log_);
    EXPECT_EQ(grid_.Cell(1, 1), "Receptie");
}

TEST_F(PhonebookLinkTest, CredentialsInTheAddressSignInAndNeverShow) {
    for (const char* scheme : {"basic", "digest"}) {
        SCOPED_TRACE(scheme);
        PhoneSimProcess sim(kSim, {"--user", "admin", "--password", "s3cr:et", "--auth", scheme,
                                   "--directory", phoneFile_.string()});
        // The colon within the password is typed as %3A, because a plain one separates user and
        // password.
        const std::string typed = "admin:s3cr%3Aet@" + sim.Address();
        const std::string shown = "admin:***@" + sim.Address();
        log_.clear();
        ASSERT_TRUE(Fetch(typed)) << ::testing::PrintToString(log_);
        EXPECT_EQ(grid_.Cell(1, 1), "Receptie");
        grid_.SetCell(1, 1, "Balie");
        ASSERT_TRUE(Push(typed)) << ::testing::PrintToString(log_);
        EXPECT_EQ(PhoneContents().Cell(1, 1), "Balie");
        ASSERT_GE(log_.size(), 3u);
        EXPECT_EQ(log_[0], "http: (" + std::to_string(sim.Port()) + ") " + shown +
                               "/pdir.htm header: username=admin\r\n");
        // The post's referrer is the telephone's page without the user and password.
        EXPECT_EQ(
            log_[2].rfind("http: (" + std::to_string(sim.Port()) + ") " + shown +
                              "/pdir.spa header: Referer=http://" + sim.Address() + "/pdir.htm\r\n",
                          0),
            0u)
            << log_[2];
        for (const auto& line : log_) {
            // These four characters begin both the typed and the decoded password, so neither form
            // can pass.
            EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
        }
        // Both schemes use the same directory file, and the next pass expects the first name to be
        // as it was.
        grid_.SetCell(1, 1, "Receptie");
        ASSERT_TRUE(Push(typed));
    }
}

}  // namespace
}  // namespace quillet::e2e
