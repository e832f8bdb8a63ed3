// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/failure_words.hpp"

#include <curl/curl.h>

namespace quillet::cli {

namespace {

// A failed connection or transfer, by libcurl's code.
std::string TransferFailure(const RequestReport& r) {
    // r.error is nonzero here, as WordFailure checks it first. Each case returns a whole line with
    // the address in it, so there is no subject to join on.
    switch (r.error) {
        case CURLE_FAILED_INIT:
            return "could not start a request to " + r.url + ": " + r.errorText;
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the host name in " + r.url + " is not known";
        case CURLE_COULDNT_CONNECT:
            return "could not connect to " + r.url + ": refused or out of reach";
        case CURLE_OPERATION_TIMEDOUT:
            return "the telephone at " + r.url + " did not answer in time";
        case CURLE_ABORTED_BY_CALLBACK:
            return "the request to " + r.url + " was stopped";
        case CURLE_GOT_NOTHING:
            return "the telephone at " + r.url + " closed the connection without an answer";
        // These three share one wording: sending or receiving failed, or fewer bytes came than
        // were announced.
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return "the connection to " + r.url + " broke off before the answer was complete";
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return "the answer from " + r.url + " is not HTTP";
        case CURLE_FILESIZE_EXCEEDED:
            return "the answer from " + r.url + " is larger than a directory page can be";
        default:
            return "the request to " + r.url + " failed: " + r.errorText;
    }
}

}  // namespace

// Follows the request in the order it ran: address, transfer, answer. The first check that matches
// gives the words. Success is not recognized, so a good page would still be called unusable; call
// it only after the step has failed.
std::optional<std::string> WordFailure(const std::optional<RequestReport>& lastRequest) {
    if (!lastRequest) return std::nullopt;
    const RequestReport& r = *lastRequest;
    if (!r.addressProblem.empty()) {
        return "cannot use the address " + r.url + ": " + r.addressProblem + "; nothing was sent";
    }
    if (r.error != 0) return TransferFailure(r);
    // Tested before the body size, because a 401 may come with an empty body.
    if (r.status == 401) return "the telephone at " + r.url + " asks for a user name and password";
    // Wins over the status: an empty 404 is worded as an empty answer.
    if (r.bodyBytes == 0) return "the telephone at " + r.url + " sent an empty answer";
    if (r.post) {
        return "the telephone at " + r.url + " did not store the directory (HTTP " +
               std::to_string(r.status) + ")";
    }
    // Only requests other than posts get here, so a page was expected and a redirect is no
    // substitute for it.
    if (r.status >= 300) {
        return "the telephone at " + r.url + " answered HTTP " + std::to_string(r.status) +
               " instead of its directory page";
    }
    return "the page at " + r.url + " is not a directory page that can be used";
}

}  // namespace quillet::cli
