// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sign_in_flow.hpp"

#include <optional>

#include "core/phone_address.hpp"
#include "core/process_hardening.hpp"

namespace quillet {

SignInFlow::SignInFlow(Dialogs& dialogs, std::unique_ptr<CredentialStore> store)
    : dialogs_(dialogs), store_(std::move(store)) {}

bool SignInFlow::Run(const std::string& address, const HttpContext& link, const Attempt& attempt) {
    std::optional<Credentials> offered;
    if (!address.empty()) offered = store_->Lookup(address);
    bool remember = false;
    for (;;) {
        bool refused = false;
        if (offered || ReadUserInfo(address).passwordGiven) HardenProcessHoldingSecrets();
        HttpContext ctx = link;
        ctx.credentials = offered;
        ctx.answered = [&refused, &link](long status) {
            if (status == kHttpUnauthorized) refused = true;
            if (link.answered) link.answered(status);
        };
        const bool ok = attempt(ctx);
        if (link.cancelled && link.cancelled()) return ok;
        if (!refused) {
            if (ok && remember) store_->Store(address, *offered);
            return ok;
        }

        SignInRequest request;
        request.address = address;
        request.user = offered ? offered->user : ReadUserInfo(address).user;
        request.retry = offered.has_value();
        request.keyringAvailable = store_->Available();
        const std::optional<SignInAnswer> answer = dialogs_.AskCredentials(request);
        if (!answer) {
            Log(link, kCancelledLine);
            return false;
        }
        offered = *answer;
        remember = answer->remember;
    }
}

}  // namespace quillet
