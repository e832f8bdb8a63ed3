// SPDX-License-Identifier: GPL-3.0-or-later
// Fetches and writes to telephones that ask for a user name and password: the credentials
// remembered in the keyring are offered first; an answer 401 asks the user and repeats.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/credential_store.hpp"
#include "app/dialogs.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {

class SignInFlow {
public:
    // One run of a command against the telephone (a fetch or a write); true when it succeeded.
    using Attempt = std::function<bool(const HttpContext&)>;

    // The log line of a sign-in the user cancelled.
    static constexpr char kCancelledLine[] =
        "Sign-in cancelled: the telephone asks for a user name and password";

    SignInFlow(Dialogs& dialogs, std::unique_ptr<CredentialStore> store);

    // Another keyring store, e.g. one of a test's own.
    void SetStore(std::unique_ptr<CredentialStore> store) { store_ = std::move(store); }

    // Runs the attempt with link, offering the credentials stored for address (as typed, UTF-8)
    // when there are any. While the telephone answers 401 it asks for a user name and password
    // (saying so when the last ones were not accepted) and runs the attempt again with them;
    // Annuleren logs kCancelledLine and ends it as failed. An attempt cancelled through
    // link.cancelled ends it at once. Credentials the user asked to remember are stored (or
    // replace the stored ones) once an attempt with them succeeded. Returns the last attempt's
    // result.
    bool Run(const std::string& address, const HttpContext& link, const Attempt& attempt);

private:
    Dialogs& dialogs_;
    std::unique_ptr<CredentialStore> store_;
};

}  // namespace quillet
