// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/failure_report.hpp"

namespace quillet::cli {
namespace {

// Turns the way a step ended into a FailureReport: a kind for code to branch on, the HTTP status,
// and a subject and words that Message joins into one line. RequestFailure looks at the address
// first, then libcurl's error, then the HTTP answer, since a later stage means something only when
// the earlier ones passed. The other builders serve failures the steps find themselves and carry
// status 0. Words that have a subject start with a verb, so that the two read as one sentence.
std::string Telephone(const std::string& shown) { return "the telephone at " + shown; }

// The words after the telephone's address for a failed request of this kind.
std::string RequestWords(FailureKind kind, const RequestReport& r) {
    switch (kind) {
        case FailureKind::UnknownHost:
            return "could not be found: its host name is not known";
        case FailureKind::Unreachable:
            return "refused the connection or is out of reach";
        case FailureKind::NoAnswerInTime:
        case FailureKind::AnswerStalled:
            return "did not answer in time";
        case FailureKind::Stopped:
            return "was not waited for: the request was stopped";
        case FailureKind::ClosedUnanswered:
            return "closed the connection without an answer";
        case FailureKind::BrokenOff:
            return "broke off the connection before the answer was complete";
        case FailureKind::NotHttp:
            return "did not answer in HTTP";
        case FailureKind::TooLarge:
            return "sent an answer larger than a directory page can be";
        case FailureKind::SignInRefused:
            return "did not accept the user name and password";
        case FailureKind::SignInAsked:
            return "asks for a user name and password (give --user or --netrc)";
        case FailureKind::EmptyAnswer:
            return "sent an empty answer";
        case FailureKind::NotStored:
            return "did not store the directory (HTTP " + std::to_string(r.status) + ")";
        case FailureKind::ErrorStatus:
            return "answered HTTP " + std::to_string(r.status) + " instead of its directory page";
        case FailureKind::NotDirectoryPage:
            return "sent no directory page that can be used";
        default:
            return "could not be asked: " + r.errorText;
    }
}

}  // namespace

std::string FailureReport::Message() const {
    // Without a subject the words stand alone, as in "2 entries differ", with no leading space.
    return subject.empty() ? words : subject + " " + words;
}

FailureReport RequestFailure(const RequestReport& r, const std::string& shownAddress,
                             bool credentialsGiven) {
    const FailureKind kind = office::RequestFailureKind(r, credentialsGiven);
    if (kind == FailureKind::AddressUnusable) {
        return {kind, 0, "the address " + shownAddress,
                "cannot be used: " + r.addressProblem + "; nothing was sent"};
    }
    return {kind, r.status, Telephone(shownAddress), RequestWords(kind, r)};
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
