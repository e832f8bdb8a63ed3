// SPDX-License-Identifier: GPL-3.0-or-later
// Why a step or a telephone failed, as a typed report: the message after a failed step and a
// list's summary both say its words.
#pragma once

#include <string>

#include "office/failure_kind.hpp"
#include "phonelink/http_request.hpp"

namespace quillet::cli {

using office::FailureKind;

struct FailureReport {
    FailureKind kind = FailureKind::Raised;
    long status = 0;      // HTTP status of the last answer; 0 when none came
    std::string subject;  // what failed, as shown ("the telephone at 10.0.0.5")
    std::string words;    // why, following the subject ("did not answer in time")

    // The message of a failed step: subject and words.
    std::string Message() const;
    // The telephone gave no answer at all: a later step to it would only wait again.
    bool Unanswered() const { return office::Unanswered(kind); }
};

// From how the step's last request ended; shownAddress: the address as typed, its password
// masked; credentialsGiven: the request offered a user name and password (from --user, netrc or
// the address).
FailureReport RequestFailure(const RequestReport& request, const std::string& shownAddress,
                             bool credentialsGiven);

// The steps' own failures.
FailureReport RaisedFailure(const std::string& text);
FailureReport NotAnAddressFailure();
FailureReport NoAnswerBeforeFailure(const std::string& shownAddress);
FailureReport DiffersFailure(const std::string& shownAddress, size_t differing);
// diff: the two directories differ.
FailureReport DifferingEntriesFailure(size_t differing);
FailureReport NotKeptFailure(const std::string& reason);
// An empty directory was not written over the heldEntries of the telephone at shownAddress.
FailureReport WipesFailure(const std::string& shownAddress, int heldEntries);

}  // namespace quillet::cli
