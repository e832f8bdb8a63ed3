// SPDX-License-Identifier: GPL-3.0-or-later
// The caller's hooks on a request: cancel, credentials, time-out and the answer's status.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "phonelink/http_request.hpp"
#include "support/raw_listener.hpp"

namespace quillet {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;
using test::RawListener;
using test::RawScript;

// Runs single GETs through HttpRequest against a RawListener with scripted replies, to check how
// the fields of an HttpContext steer a request. A test fills in a context, hands it to Get and
// reads the result, log lines and duration from the returned Outcome. What went over the wire is
// checked on the listener, where Request(1) is the second request.
struct Outcome {
    bool ok = false;
    std::vector<std::string> log;
    std::chrono::milliseconds elapsed{0};
};

// Takes the context by value, so installing the log hook leaves the caller's copy alone; a log
// hook set by the caller is replaced. The response body is dropped.
Outcome Get(HttpContext ctx, const std::string& url, const std::string& options = "") {
    Outcome run;
    ctx.log = [&](const std::string& line) { run.log.push_back(line); };
    std::string response;
    const auto start = std::chrono::steady_clock::now();
    run.ok = HttpRequest(ctx, url, "", options, response);
    run.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return run;
}

TEST(HttpContextHooks, CancelEndsAStalledTransferPromptly) {
    RawListener phone({{HttpReply("HTTP/1.0 200 OK", "late"), 20s}});
    const auto start = std::chrono::steady_clock::now();
    HttpContext ctx;
    // Turns true just over 200 ms after the start, which leaves about 800 ms for the request to
    // notice before the limit below.
    ctx.cancelled = [&] { return std::chrono::steady_clock::now() - start > 200ms; };
    const Outcome run = Get(ctx, phone.Address() + "/pdir.htm");
    EXPECT_FALSE(run.ok);
    EXPECT_LT(run.elapsed, 1000ms);
    ASSERT_EQ(run.log.size(), 2u);
    EXPECT_NE(run.log[1].find("http: FAILURE"), std::string::npos) << run.log[1];
    // 42 is libcurl's code for a transfer aborted by a callback, which tells a cancel from a
    // time-out.
    EXPECT_NE(run.log[1].find("Error: 42 - "), std::string::npos) << run.log[1];
}

TEST(HttpContextHooks, ContextCredentialsAnswerAChallengeWithoutBeingLogged) {
    RawListener phone({{HttpReply("HTTP/1.0 401 Unauthorized", "denied",
                                  "WWW-Authenticate: Basic realm=\"phone\"\r\n")},
                       {HttpReply("HTTP/1.0 200 OK", "directory")}});
    HttpContext ctx;
    ctx.credentials = Credentials{"admin", "s3cret"};
    std::vector<long> statuses;
    ctx.answered = [&](long status) { statuses.push_back(status); };
    const Outcome run = Get(ctx, phone.Address() + "/pdir.htm");
    EXPECT_TRUE(run.ok);
    // Must stop the test on failure, as Request(1) needs a second connection.
    ASSERT_EQ(phone.Connections(), 2u);
    EXPECT_NE(phone.Request(1).find("Authorization: Basic YWRtaW46czNjcmV0\r\n"),
              std::string::npos);
    // The 401 that was answered with credentials is not reported; the hook sees the final status
    // alone.
    EXPECT_EQ(statuses, std::vector<long>{200});
    for (const auto& line : run.log) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST(HttpContextHooks, OwnOptionsWinOverTheContext) {
    RawListener phone({{HttpReply("HTTP/1.0 401 Unauthorized", "denied",
                                  "WWW-Authenticate: Basic realm=\"phone\"\r\n")},
                       {HttpReply("HTTP/1.0 200 OK", "directory")}});
    HttpContext ctx;
    // The reply after the challenge is scripted as 200 whichever password arrives, so the
    // Authorization header is what proves that the options won.
    ctx.credentials = Credentials{"admin", "wrong"};
    const Outcome run =
        Get(ctx, phone.Address() + "/pdir.htm", "username=admin<cr>password=s3cret");
    EXPECT_TRUE(run.ok);
    EXPECT_NE(phone.Request(1).find("Authorization: Basic YWRtaW46czNjcmV0\r\n"),
              std::string::npos);
}

TEST(HttpContextHooks, UnansweredChallengeReportsItsStatus) {
    RawListener phone({{HttpReply("HTTP/1.0 401 Unauthorized", "denied",
                                  "WWW-Authenticate: Basic realm=\"phone\"\r\n")}});
    HttpContext ctx;
    // No HTTP status is -1, so a hook that never ran fails the check.
    long seen = -1;
    ctx.answered = [&](long status) { seen = status; };
    Get(ctx, phone.Address() + "/pdir.htm");
    EXPECT_EQ(seen, 401);
}

TEST(HttpContextHooks, ContextTimeOutAppliesWhenTheOptionsSetNone) {
    RawScript stall{HttpReply("HTTP/1.0 200 OK", "late"), 20s};
    {
        RawListener phone({stall});
        HttpContext ctx;
        ctx.timeoutMs = 300;
        const Outcome run = Get(ctx, phone.Address() + "/pdir.htm");
        EXPECT_FALSE(run.ok);
        EXPECT_LT(run.elapsed, 2000ms);
    }
    {
        // The request's own option wins over the context.
        RawListener phone({stall});
        HttpContext ctx;
        // As long as the stall itself: if this value won over timeout=300, the request would far
        // exceed the 2000 ms limit.
        ctx.timeoutMs = 20000;
        const Outcome run = Get(ctx, phone.Address() + "/pdir.htm", "timeout=300");
        EXPECT_FALSE(run.ok);
        EXPECT_LT(run.elapsed, 2000ms);
    }
}

}  // namespace
}  // namespace quillet
