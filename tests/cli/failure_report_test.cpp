// SPDX-License-Identifier: GPL-3.0-or-later
// The failure report of a request, for the ways a request ends that the fault matrix does not
// reach, and what a later step to the same telephone may take from it.
#include "cli/failure_report.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/request_reports.hpp"

namespace quillet::cli {
namespace {

// The address in the report carries a user name and a masked password, so the expected messages
// built from it keep "admin:***@" and drop just "/pdir.htm". The text is the error wording handed
// on with the code; the rows that give one expect it after "could not be asked: ".
RequestReport Failed(CURLcode code, const std::string& text = "") {
    return test::FailedRequest(code, text, "admin:***@10.0.0.5/pdir.htm");
}

RequestReport Answered(long status, long long bodyBytes, bool post = false) {
    return test::AnsweredRequest(status, bodyBytes, post);
}

// Each row pairs one way a request can end with the full sentence a user reads. Rows built with
// Failed have a curl error, those built with Answered an HTTP status, and badPort has an address
// that was refused before use.
TEST(FailureReportTest, NamesWhatFailedWithTheShownAddress) {
    RequestReport badPort;
    badPort.url = "10.0.0.5:0/pdir.htm";
    badPort.addressProblem = "port 0 is not from 1 to 65535";
    badPort.error = CURLE_URL_MALFORMAT;
    // credentials tells whether the run had a user name and password to send. The two 401 rows
    // differ in nothing else: false yields the hint to give --user or --netrc, true says that the
    // ones given were not accepted.
    const struct {
        RequestReport report;
        bool credentials;
        std::string message;
    } cases[] = {
        {Failed(CURLE_OPERATION_TIMEDOUT), false,
         "the telephone at admin:***@10.0.0.5 did not answer in time"},
        {Failed(CURLE_COULDNT_RESOLVE_HOST), false,
         "the telephone at admin:***@10.0.0.5 could not be found: its host name is not "
         "known"},
        {Failed(CURLE_GOT_NOTHING), false,
         "the telephone at admin:***@10.0.0.5 closed the connection without an answer"},
        {Failed(CURLE_ABORTED_BY_CALLBACK), false,
         "the telephone at admin:***@10.0.0.5 was not waited for: the request was "
         "stopped"},
        {Failed(CURLE_FAILED_INIT, "Error: 2 - Failed initialization (no libcurl.so.4)"), false,
         "the telephone at admin:***@10.0.0.5 could not be asked: Error: 2 - Failed "
         "initialization (no libcurl.so.4)"},
        {Failed(CURLE_SSL_CONNECT_ERROR, "Error: 35 - SSL connect error"), false,
         "the telephone at admin:***@10.0.0.5 could not be asked: Error: 35 - SSL "
         "connect error"},
        {badPort, false,
         "the address 10.0.0.5:0 cannot be used: port 0 is not from 1 to 65535; nothing "
         "was sent"},
        {Answered(401, 20), false,
         "the telephone at 10.0.0.5 asks for a user name and password (give --user or "
         "--netrc)"},
        {Answered(401, 20), true,
         "the telephone at 10.0.0.5 did not accept the user name and password"},
        {Answered(200, 0, true), false, "the telephone at 10.0.0.5 sent an empty answer"},
        {Answered(500, 30, true), false,
         "the telephone at 10.0.0.5 did not store the directory (HTTP 500)"},
        {Answered(404, 30), false,
         "the telephone at 10.0.0.5 answered HTTP 404 instead of its directory page"},
        {Answered(200, 30), false,
         "the telephone at 10.0.0.5 sent no directory page that can be used"},
    };
    for (const auto& c : cases) {
        // The address as typed, not the page the request asked for.
        const std::string typed = c.report.url.substr(0, c.report.url.find('/'));
        const FailureReport failure = RequestFailure(c.report, typed, c.credentials);
        EXPECT_EQ(failure.Message(), c.message);
        // The summary of a list says the same words after the address.
        EXPECT_TRUE(c.message.ends_with(" " + failure.words)) << failure.words;
        EXPECT_EQ(failure.status, c.report.status);
    }
}

// Unanswered() decides whether a later step may skip the telephone, so it has to stay false when
// the cause lies on this side or the telephone did react. A name that does not resolve and a
// connection closed without an answer count as false too.
TEST(FailureReportTest, OnlyATelephoneThatGaveNoAnswerIsRemembered) {
    RequestReport badPort;
    badPort.addressProblem = "port 0 is not from 1 to 65535";
    RequestReport stalled = Failed(CURLE_OPERATION_TIMEDOUT);
    // The status is all that sets this row apart from the plain timeout above it, and it turns the
    // expected result from true to false.
    stalled.status = 200;  // it answered, then stopped sending
    const struct {
        RequestReport report;
        bool unanswered;
    } cases[] = {
        {Failed(CURLE_COULDNT_CONNECT), true},
        {Failed(CURLE_OPERATION_TIMEDOUT), true},
        {stalled, false},
        {badPort, false},
        {Failed(CURLE_READ_ERROR, "Error: 26 - Failed to open/read local data"), false},
        {Failed(CURLE_FAILED_INIT), false},
        {Failed(CURLE_COULDNT_RESOLVE_HOST), false},
        {Failed(CURLE_GOT_NOTHING), false},
        {Answered(500, 30), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestFailure(c.report, "10.0.0.5", false).Unanswered(), c.unanswered)
            << RequestFailure(c.report, "10.0.0.5", false).Message();
    }
}

}  // namespace
}  // namespace quillet::cli
