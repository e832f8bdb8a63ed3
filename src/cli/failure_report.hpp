// SPDX-License-Identifier: GPL-3.0-or-later
// Why a step or a telephone failed, as a typed report: the message after a failed step and a
// list's summary both say its words.
#pragma once

#include <string>

#include "phonelink/http_request.hpp"

namespace quillet::cli {

enum class FailureKind {
    Raised,           // the step raised an error: the words are its text
    NotAnAddress,     // a list's line that cannot be one address
    NoAnswerBefore,   // the address gave no answer earlier in this run
    AddressUnusable,  // the address was refused before anything was sent
    NoAnswer,         // the connection was refused or out of reach, or nothing answered in time
    Transfer,         // any other failed request
    SignInAsked,      // 401 to a request without credentials
    SignInRefused,    // 401 to a request with credentials
    NotStored,        // the post of the directory was not answered with success
    ErrorStatus,      // an error status instead of the directory page
    EmptyAnswer,
    NotDirectoryPage,
    Differs,  // verify: the telephone holds entries that differ from what was sent
    NotKept,  // what the telephone held could not be kept, so nothing was sent
    Wipes,    // an empty directory would wipe the telephone's entries, so nothing was sent
};

struct FailureReport {
    FailureKind kind = FailureKind::Raised;
    long status = 0;      // HTTP status of the last answer; 0 when none came
    std::string subject;  // what failed, as shown ("the telephone at 10.0.0.5/pdir.htm")
    std::string words;    // why, following the subject ("did not answer in time")

    // The message of a failed step: subject and words.
    std::string Message() const;
    // The telephone gave no answer at all: a later step to it would only wait again.
    bool Unanswered() const { return kind == FailureKind::NoAnswer; }
};

// From how the step's last request ended; credentialsGiven: the request offered a user name
// and password (from --user, netrc or the address).
FailureReport RequestFailure(const RequestReport& request, bool credentialsGiven);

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
