// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/failure_report.hpp"

#include <curl/curl.h>

namespace quillet::cli {
namespace {

// Turns the way a step ended into a FailureReport: a kind for code to branch on, the HTTP status,
// and a subject and words that Message joins into one line. RequestFailure looks at the address
// first, then libcurl's error, then the HTTP answer, since a later stage means something only when
// the earlier ones passed. The other builders serve failures the steps find themselves and carry
// status 0. Words that have a subject start with a verb, so that the two read as one sentence.
std::string Telephone(const std::string& shown) { return "the telephone at " + shown; }

// A failed connection or transfer, by libcurl's code.
FailureReport TransferFailure(const RequestReport& r) {
    const auto words = [&r](FailureKind kind, std::string text) {
        return FailureReport{kind, r.status, Telephone(r.url), std::move(text)};
    };
    switch (r.error) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return words(FailureKind::Transfer, "could not be found: its host name is not known");
        case CURLE_COULDNT_CONNECT:
            return words(FailureKind::NoAnswer, "refused the connection or is out of reach");
        case CURLE_OPERATION_TIMEDOUT:
            // Status 0 means that nothing came back, so Unanswered() becomes true. With a status
            // such as 200 the telephone had begun to answer and then stalled, which counts as a
            // broken transfer.
            return words(r.status == 0 ? FailureKind::NoAnswer : FailureKind::Transfer,
                         "did not answer in time");
        case CURLE_ABORTED_BY_CALLBACK:
            return words(FailureKind::Transfer, "was not waited for: the request was stopped");
        case CURLE_GOT_NOTHING:
            return words(FailureKind::Transfer, "closed the connection without an answer");
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return words(FailureKind::Transfer,
                         "broke off the connection before the answer was complete");
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return words(FailureKind::Transfer, "did not answer in HTTP");
        case CURLE_FILESIZE_EXCEEDED:
            return words(FailureKind::Transfer,
                         "sent an answer larger than a directory page can be");
        default:
            break;
    }
    // Codes without a case of their own end here and rely on the request's error text for the
    // detail.
    return words(FailureKind::Transfer, "could not be asked: " + r.errorText);
}

}  // namespace

std::string FailureReport::Message() const {
    // Without a subject the words stand alone, as in "2 entries differ", with no leading space.
    return subject.empty() ? words : subject + " " + words;
}

FailureReport RequestFailure(const RequestReport& r, bool credentialsGiven) {
    if (!r.addressProblem.empty()) {
        return {FailureKind::AddressUnusable, 0, "the address " + r.url,
                "cannot be used: " + r.addressProblem + "; nothing was sent"};
    }
    // Past this line the transfer itself succeeded, so status and bodyBytes describe a finished
    // answer.
    if (r.error != 0) return TransferFailure(r);
    const auto words = [&r](FailureKind kind, std::string text) {
        return FailureReport{kind, r.status, Telephone(r.url), std::move(text)};
    };
    // Must come before the empty body test: a 401 without a body would otherwise be reported as an
    // empty answer and the hint about --user would be lost.
    if (r.status == kHttpUnauthorized) {
        return credentialsGiven
                   ? words(FailureKind::SignInRefused, "did not accept the user name and password")
                   : words(FailureKind::SignInAsked,
                           "asks for a user name and password (give --user or --netrc)");
    }
    // Goes ahead of the post and status tests, so a 500 with no body is an EmptyAnswer, not an
    // ErrorStatus.
    if (r.bodyBytes == 0) return words(FailureKind::EmptyAnswer, "sent an empty answer");
    // No status is tested here: a post answered with HTTP 200 and a body is also worded as not
    // stored, so call this only for a step that has failed.
    if (r.post) {
        return words(FailureKind::NotStored,
                     "did not store the directory (HTTP " + std::to_string(r.status) + ")");
    }
    // Redirects count too: a 302 gives "answered HTTP 302 instead of its directory page".
    if (r.status >= 300) {
        return words(FailureKind::ErrorStatus, "answered HTTP " + std::to_string(r.status) +
                                                   " instead of its directory page");
    }
    // What remains is a status below 300 with a body, so the fault lies in the page's content.
    return words(FailureKind::NotDirectoryPage, "sent no directory page that can be used");
}

FailureReport RaisedFailure(const std::string& text) { return {FailureKind::Raised, 0, {}, text}; }

FailureReport NotAnAddressFailure() {
    return {FailureKind::NotAnAddress, 0, {}, "not an address; nothing was sent"};
}

FailureReport NoAnswerBeforeFailure(const std::string& shownAddress) {
    // A kind apart from NoAnswer, so Unanswered() is false for this report.
    return {FailureKind::NoAnswerBefore, 0, Telephone(shownAddress),
            "gave no answer earlier in this run; not tried again"};
}

FailureReport DifferingEntriesFailure(size_t differing) {
    return {FailureKind::Differs,
            0,
            {},
            differing == 1 ? "1 entry differs" : std::to_string(differing) + " entries differ"};
}

FailureReport NotKeptFailure(const std::string& reason) {
    return {FailureKind::NotKept, 0, "the directory the telephone held",
            "cannot be kept, so nothing was sent: " + reason};
}

FailureReport WipesFailure(const std::string& shownAddress, int heldEntries) {
    const std::string entries =
        heldEntries == 1 ? "1 entry" : std::to_string(heldEntries) + " entries";
    return {FailureKind::Wipes, 0, Telephone(shownAddress),
            "holds " + entries +
                " and the directory to write is empty, so nothing was sent (--allow-empty "
                "writes it)"};
}

FailureReport DiffersFailure(const std::string& shownAddress, size_t differing) {
    // Shares its kind with DifferingEntriesFailure but names the telephone, so the words need the
    // verb "holds" to follow the subject.
    return {FailureKind::Differs, 0, Telephone(shownAddress),
            differing == 1 ? "holds 1 entry that differs"
                           : "holds " + std::to_string(differing) + " entries that differ"};
}

}  // namespace quillet::cli
