// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sign_in_flow.hpp"

#include <optional>

#include "core/phone_address.hpp"
#include "core/process_hardening.hpp"

namespace quillet {

// Runs a telephone command and repeats it with a name and password each time the answer is 401.
// Run holds the whole loop and asks through dialogs_ between two attempts; Stored, Request and
// Accepted are its steps cut apart for callers that make the attempts themselves. Credentials come
// from store_ first, then from thisRun_, which is filled only while the store is unavailable. Both
// store_ and users_ are used without a null check, so they must be set before any of these methods
// runs.
SignInFlow::SignInFlow(Dialogs& dialogs, std::unique_ptr<CredentialStore> store)
    : dialogs_(dialogs), store_(std::move(store)) {}

bool SignInFlow::Run(const std::string& address, const HttpContext& link, const Attempt& attempt) {
    std::optional<Credentials> offered;
    if (!address.empty()) offered = Stored(address);
    const UserInfo typed = ReadUserInfo(address);
    // The address's own password is sent until the dialog has answered.
    bool addressPasswordSent = typed.passwordGiven && !typed.password.empty();
    bool answered = false;
    bool remember = false;
    for (;;) {
        bool refused = false;
        // Tested again in each round, because the first secret may come only from the dialog's
        // answer.
        if (offered || typed.passwordGiven) HardenProcessHoldingSecrets();
        HttpContext ctx = link;
        ctx.credentials = offered;
        // After an answer 401 the command's own lines about it (the page it could not read)
        // are left out: the one line says what happened.
        ctx.log = [&refused, &link](const std::string& text) {
            if (!refused && link.log) link.log(text);
        };
        ctx.answered = [&refused, &link](long status) {
            // The flag lives for one attempt, so each refused attempt logs the line once, even
            // when it gets several 401 answers.
            if (status == kHttpUnauthorized && !refused) {
                refused = true;
                if (link.log) link.log(kAskedLine);
            }
            if (link.answered) link.answered(status);
        };
        const bool ok = attempt(ctx, answered ? WithoutUserInfo(address) : address);
        // Comes before the look at refused: a cancelled attempt opens no dialog and stores
        // nothing, even when it succeeded.
        if (link.cancelled && link.cancelled()) return ok;
        if (!refused) {
            // Here offered has a value, since answered is set only together with it.
            if (ok && answered) users_->Remember(address, offered->user);
            if (ok && remember) store_->Store(address, *offered);
            if (ok && answered) KeepForThisRun(address, *offered);
            return ok;
        }

        SignInRequest request;
        request.address = ShownAddress(address);
        request.user = offered ? offered->user : typed.user;
        if (request.user.empty()) request.user = users_->Lookup(address);
        // With nothing stored, an address with a non-empty password counts as a retry at the first
        // question; one with just a user name does so from the second.
        request.retry = offered.has_value() || addressPasswordSent;
        request.keyringAvailable = store_->Available();
        const std::optional<SignInAnswer> answer = dialogs_.AskCredentials(request);
        if (!answer) {
            Log(link, kCancelledLine);
            return false;
        }
        offered = *answer;
        remember = answer->remember;
        answered = true;
        addressPasswordSent = false;
    }
}

SignInRequest SignInFlow::Request(const std::string& address, bool retry) {
    SignInRequest request;
    request.address = ShownAddress(address);
    request.user = ReadUserInfo(address).user;
    if (request.user.empty()) request.user = users_->Lookup(address);
    request.retry = retry;
    request.keyringAvailable = store_->Available();
    return request;
}

void SignInFlow::Accepted(const std::string& address, const SignInAnswer& answer) {
    users_->Remember(address, answer.user);
    if (answer.remember) store_->Store(address, answer);
    KeepForThisRun(address, answer);
}

// The store wins over what this run kept.
std::optional<Credentials> SignInFlow::Stored(const std::string& address) {
    if (auto stored = store_->Lookup(address)) return stored;
    const auto kept = thisRun_.find(CredentialStore::KeyFor(address));
    if (kept == thisRun_.end()) return std::nullopt;
    return kept->second;
}

// With a keyring this does nothing, so an answer the user did not ask to remember is not kept and
// the next run may ask again.
void SignInFlow::KeepForThisRun(const std::string& address, const Credentials& credentials) {
    if (!store_->Available()) thisRun_[CredentialStore::KeyFor(address)] = credentials;
}

}  // namespace quillet
