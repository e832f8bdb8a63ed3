// SPDX-License-Identifier: GPL-3.0-or-later
// scan: finding the telephones of a network and listing them for a push, against simulated
// telephones.
#include <gtest/gtest.h>

#include <string>

#include "safety_net.hpp"

namespace quillet::cli {
namespace {

using test::Lines;
using test::Result;
using test::RunCli;

// Two simulated telephones on different loopback addresses share one port, and the list a scan
// prints is then fed to a push. The order counts: the second telephone is filled before the first
// scan, and the first stays empty until the push by list.
TEST_F(SafetyNetTest, ScanFindsExactlyTheTelephonesAndListsThemForPush) {
    const std::string first = Start({"--bind", "127.0.0.2"});
    const std::string port = std::to_string(sims_.back()->Port());
    // A scan tries one port on all its addresses, so the second telephone has to take the port the
    // first one was given.
    const std::string second = Start({"--bind", "127.0.0.7", "--port", port, "--model", "SPA502G"});
    ASSERT_EQ(first, "127.0.0.2:" + port);
    // Filling only this telephone makes the two differ in the scan's report: 0 entries against 13.
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", second}).status, 0);

    const Result r = RunCli({"--port", port, "scan", "127.0.0.0/28"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, first + "\n" + second + "\n");
    const std::vector<std::string> err = Lines(r.err);
    EXPECT_NE(r.err.find(first + " SPA922 0 entries\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(second + " SPA502G 13 entries\n"), std::string::npos) << r.err;
    EXPECT_EQ(err.back(), "scan 127.0.0.0/28: 2 telephones found among 16 addresses");
    // A scan only reads.
    EXPECT_EQ(Posts(0), 0);
    // The one post is the push that filled this telephone before the scan.
    EXPECT_EQ(Posts(1, 1), 1);

    // Standard output goes into the list unchanged, so it may hold addresses alone; models, counts
    // and the summary belong on standard error.
    const std::string list = File("phones.txt", r.out);
    const Result push = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", "@" + list});
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(Print(first), SamplePrint());

    // The range covers .6, .7 and .8, so the telephone at .2 must be missing from the result.
    const std::string networks = File("networks.txt", "# lab\n127.0.0.6-127.0.0.8\n");
    const Result fromFile = RunCli({"--port", port, "scan", "@" + networks});
    EXPECT_EQ(fromFile.out, second + "\n");
    // Across ranges: the last address of the first and the first address of the second.
    const std::string two = File("two.txt", "127.0.0.1-127.0.0.2\r\n127.0.0.7-127.0.0.9\r\n");
    const Result twoRanges = RunCli({"--port", port, "scan", "@" + two});
    EXPECT_EQ(twoRanges.out, first + "\n" + second + "\n");
    // The ranges hold 2 and 3 addresses, together 5. The summary repeats the argument as typed,
    // "@" included, not the ranges in the file.
    EXPECT_EQ(Lines(twoRanges.err).back(),
              "scan @" + two + ": 2 telephones found among 5 addresses");
    // Quiet, a scan that finds telephones lists them and says nothing else.
    const Result quiet = RunCli({"--quiet", "--port", port, "scan", "@" + networks});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, second + "\n");
    EXPECT_EQ(quiet.err, "");
}

TEST_F(SafetyNetTest, ScanListsTelephonesThatAskForAPassword) {
    const std::string open = Start({"--bind", "127.0.0.2"});
    const std::string port = std::to_string(sims_.back()->Port());
    // Both telephones need the same port here too, since the scan is given a single one.
    const std::string locked =
        Start({"--bind", "127.0.0.3", "--port", port, "--user", "admin", "--password", "geheim"});

    const Result r = RunCli({"--port", port, "scan", "127.0.0.2-127.0.0.3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, open + "\n" + locked + "\n");
    EXPECT_NE(r.err.find(locked + " asks for a user name and password\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(Lines(r.err).back(),
              "scan 127.0.0.2-127.0.0.3: 2 telephones found among 2 addresses; 1 asks for a user "
              "name and password");
    EXPECT_EQ(r.err.find("geheim"), std::string::npos);

    // Found, though only with a password: the scan succeeded, and the list serves the next step.
    const Result only = RunCli({"--port", port, "scan", "127.0.0.3"});
    EXPECT_EQ(only.status, 0) << only.err;
    EXPECT_EQ(only.out, locked + "\n");
    const std::string list = File("locked.txt", only.out);
    ::setenv("QUILLET_PASSWORD", "geheim", 1);
    // The variable is set just for this run and removed straight after it, so that later tests in
    // the process do not find a password.
    const Result push =
        RunCli({"--user", "admin", "load", QUILLET_SAMPLE_DIRECTORY, "push", "@" + list});
    ::unsetenv("QUILLET_PASSWORD");
    EXPECT_EQ(push.status, 0) << push.err;
}

TEST_F(SafetyNetTest, ScanWithoutTelephonesFailsAndTooLargeANetworkIsAUsageError) {
    const Result none = RunCli({"--port", "9", "--timeout", "1", "scan", "127.0.0.240/30"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(Lines(none.err).back(), "scan 127.0.0.240/30: 0 telephones found among 4 addresses");
    const Result quiet =
        RunCli({"--quiet", "--port", "9", "--timeout", "1", "scan", "127.0.0.240/30"});
    EXPECT_EQ(quiet.status, 1);
    // Unlike a quiet scan that finds something, one that finds nothing still prints its summary,
    // which explains the status of 1.
    EXPECT_EQ(quiet.err, "scan 127.0.0.240/30: 0 telephones found among 4 addresses\n");

    // The /15 spans 131072 addresses and the range one more, 131073; "10.0.0" is no complete
    // address. All three give status 2, where a scan that finds nothing gives 1.
    for (const char* network : {"10.0.0.0/15", "10.0.0.0-10.2.0.0", "10.0.0"}) {
        const Result r = RunCli({"scan", network});
        EXPECT_EQ(r.status, 2) << network;
        EXPECT_TRUE(r.err.starts_with("quillet-cli: step 'scan': ")) << r.err;
    }
}

}  // namespace
}  // namespace quillet::cli
