// SPDX-License-Identifier: GPL-3.0-or-later
// Why a piece of work on a telephone failed, as a kind both faces word in their own language:
// the command line in English, the window through its translations.
#pragma once

#include "phonelink/http_request.hpp"

namespace quillet::office {

enum class FailureKind {
    Raised,            // the work raised an error: the words are its text
    NotAnAddress,      // a list's line that cannot be one address
    NoAnswerBefore,    // the address gave no answer earlier in this run
    AddressUnusable,   // the address was refused before anything was sent
    Unreachable,       // the connection was refused or the telephone is out of reach
    NoAnswerInTime,    // nothing answered within the time-out
    AnswerStalled,     // an answer began, then stopped coming within the time-out
    UnknownHost,       // the host name is not known
    Stopped,           // the user stopped the request (Esc)
    ClosedUnanswered,  // the connection was closed without an answer
    BrokenOff,         // the connection broke off before the answer was complete
    NotHttp,           // the answer was not HTTP
    TooLarge,          // the answer was larger than a directory page can be
    Transfer,          // any other failed request: the words carry libcurl's text
    SignInAsked,       // 401 to a request without credentials
    SignInRefused,     // 401 to a request with credentials
    NotStored,         // the post of the directory was not answered with success
    ErrorStatus,       // an error status instead of the directory page
    EmptyAnswer,
    NotDirectoryPage,
    Differs,  // the telephone holds entries that differ from what was sent
    NotKept,  // what the telephone held could not be kept, so nothing was sent
    Wipes,    // an empty directory would wipe the telephone's entries, so nothing was sent
};

// The kind of a failed fetch or write, from how its last request ended; credentialsGiven: the
// request offered a user name and password.
FailureKind RequestFailureKind(const RequestReport& request, bool credentialsGiven);

// The telephone gave no answer at all: a later request to it would only wait again.
constexpr bool Unanswered(FailureKind kind) {
    return kind == FailureKind::Unreachable || kind == FailureKind::NoAnswerInTime;
}

}  // namespace quillet::office
