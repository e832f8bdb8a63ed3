// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-words line for the ways a request ends that the fault matrix does not reach.
#include "cli/failure_words.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

namespace quillet::cli {
namespace {

// Builds a report of a request that ended in a libcurl error. The text matters for codes that have
// no words of their own: the expected line for CURLE_SSL_CONNECT_ERROR ends in it, while the one
// for a timeout needs none.
RequestReport Failed(CURLcode code, const std::string& text = "") {
    RequestReport r;
    r.url = "admin:***@10.0.0.5/pdir.htm";
    r.error = static_cast<int>(code);
    r.errorText = text;
    return r;
}

TEST(WordFailure, NamesWhatFailedWithTheShownAddress) {
    // An HTTP success that is still a failure. Neither an error nor a body size is set, so the
    // status of 200 on a POST without a body has to lead to the "empty answer" words.
    RequestReport emptyPost;
    emptyPost.url = "10.0.0.5/pdir.spa";
    emptyPost.post = true;
    emptyPost.status = 200;
    struct Case {
        RequestReport report;
        std::string words;
    };
    const Case cases[] = {
        {Failed(CURLE_OPERATION_TIMEDOUT),
         "the telephone at admin:***@10.0.0.5/pdir.htm did not answer in time"},
        {Failed(CURLE_COULDNT_RESOLVE_HOST),
         "the host name in admin:***@10.0.0.5/pdir.htm is not known"},
        {Failed(CURLE_GOT_NOTHING),
         "the telephone at admin:***@10.0.0.5/pdir.htm closed the "
         "connection without an answer"},
        {Failed(CURLE_ABORTED_BY_CALLBACK),
         "the request to admin:***@10.0.0.5/pdir.htm was stopped"},
        {Failed(CURLE_FAILED_INIT, "Error: 2 - Failed initialization (no libcurl.so.4)"),
         "could not start a request to admin:***@10.0.0.5/pdir.htm: Error: 2 - Failed "
         "initialization (no libcurl.so.4)"},
        {Failed(CURLE_SSL_CONNECT_ERROR, "Error: 35 - SSL connect error"),
         "the request to admin:***@10.0.0.5/pdir.htm failed: Error: 35 - SSL connect error"},
        {emptyPost, "the telephone at 10.0.0.5/pdir.spa sent an empty answer"},
    };
    // WordFailure returns an optional. Comparing it with a string also fails when it holds
    // nothing, so no separate check is needed.
    for (const auto& c : cases) EXPECT_EQ(WordFailure(c.report), c.words) << c.words;
}

// Without a report there is no request to describe, and the result is nullopt, not an empty line.
TEST(WordFailure, AStepWithoutARequestGetsNoLine) {
    EXPECT_EQ(WordFailure(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace quillet::cli
