// SPDX-License-Identifier: GPL-3.0-or-later
// Fetches and writes to telephones that ask for a user name and password: the credentials
// remembered in the keyring are offered first; an answer 401 asks the user and repeats.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/credential_store.hpp"
#include "app/dialogs.hpp"
#include "app/remembered_users.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {

class SignInFlow {
public:
    // One run of a command against the telephone at address (a fetch or a write); true when it
    // succeeded.
    using Attempt = std::function<bool(const HttpContext&, const std::string& address)>;

    // The log line of a sign-in the user cancelled.
    static constexpr char kCancelledLine[] =
        "Sign-in cancelled: the telephone asks for a user name and password";
    // The log line of an answer 401, in place of what the command would log about that answer.
    static constexpr char kAskedLine[] =
        "HTTP 401: the telephone asks for a user name and password";

    SignInFlow(Dialogs& dialogs, std::unique_ptr<CredentialStore> store);

    // Another keyring store, e.g. one of a test's own.
    void SetStore(std::unique_ptr<CredentialStore> store) { store_ = std::move(store); }
    // Where the user names the telephones accepted are remembered.
    void SetUsers(std::unique_ptr<RememberedUsers> users) { users_ = std::move(users); }

    // Runs the attempt with link and address (as typed, UTF-8), offering the credentials stored
    // for the address when there are any. While the telephone answers 401 it logs kAskedLine
    // (and nothing more of that run), asks for a user name and password (the address shown with
    // its password masked; the user from the address, else the last one the telephone accepted;
    // saying so when the last ones were not accepted) and runs the attempt again with them, and
    // with the address without its "user:password@" part, so the dialog's answer wins over it.
    // Annuleren logs kCancelledLine and ends it as failed. An attempt cancelled through
    // link.cancelled ends it at once. After a success with the dialog's answer its user name is
    // remembered; credentials the user asked to remember are stored in the keyring (or replace
    // the stored ones). Returns the last attempt's result.
    bool Run(const std::string& address, const HttpContext& link, const Attempt& attempt);

    // For work that signs in on other threads (many telephones at once); call these on the
    // window's thread. The credentials stored for the address, if any (in the keyring, or
    // kept for this run).
    std::optional<Credentials> Stored(const std::string& address);
    // The user and the previous answer's state for the sign-in question of address.
    SignInRequest Request(const std::string& address, bool retry);
    // Asks the sign-in question (Annuleren: nothing).
    std::optional<SignInAnswer> Ask(const SignInRequest& request) {
        return dialogs_.AskCredentials(request);
    }
    // After the telephone at address accepted answer: its user is remembered, and the
    // credentials are stored in the keyring when the user asked for that. Without a keyring
    // they are kept in memory until the window closes, so the next fetch or write to the
    // telephone does not ask again.
    void Accepted(const std::string& address, const SignInAnswer& answer);

private:
    // Keeps credentials the telephone accepted for this run only, when there is no keyring.
    void KeepForThisRun(const std::string& address, const Credentials& credentials);

    Dialogs& dialogs_;
    std::unique_ptr<CredentialStore> store_;
    std::unique_ptr<RememberedUsers> users_ = std::make_unique<RememberedUsers>();
    std::map<QString, Credentials> thisRun_;  // by the keyring's key, in memory only
};

}  // namespace quillet
