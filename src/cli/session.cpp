// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/session.hpp"

#include <exception>
#include <optional>

#include "cli/failure_words.hpp"
#include "cli/step_table.hpp"
#include "core/error_text.hpp"
#include "core/phone_address.hpp"

namespace quillet::cli {

namespace {
constexpr long kUnauthorized = 401;
}  // namespace

Session::Session(std::ostream& output, std::ostream& errors, const Invocation& settings)
    : out(output), err(errors), quiet(settings.quiet), jobs(settings.jobs) {
    grid.InitLayout();
    ctx.log = [this](const std::string& text) { sink.Write("", text); };
    ctx.timeoutMs = static_cast<std::uint32_t>(settings.timeoutSeconds) * 1000u;
    ctx.answered = [this](long status) { lastStatus_ = status; };
    const Credentials& login = settings.credentials;
    if (!login.user.empty()) ctx.credentials = quillet::Credentials{login.user, login.password};
    if (!login.netrcFile.empty()) {
        ctx.netrcFile = login.netrcFile;
    } else if (login.netrc) {
        ctx.netrcFile = std::string();
    }
}

void Session::ExplainRefusedLogin(const Step& step) {
    const bool given = ctx.credentials.has_value() || ctx.netrcFile.has_value() ||
                       ReadUserInfo(step.argument).present;
    Error("the telephone at " + WithoutUserInfo(step.argument) +
          (given ? " did not accept the user name and password"
                 : " asks for a user name and password (give --user or --netrc)"));
}

void Session::Error(const std::string& text) { sink.Write("", "quillet-cli: " + text); }

bool Session::Run(const Step& step) {
    try {
        if (step.definition->onTelephone && step.argument.starts_with('@')) {
            return RunOnAddressList(*this, step);
        }
    } catch (const std::exception& e) {
        Error(ErrorBoxText(e.what()));
        return false;
    }
    return RunOne(step);
}

bool Session::RunOne(const Step& step) {
    const bool toTelephone = step.definition->argument == ArgumentKind::Address;
    if (toTelephone && unanswered.Contains(step.argument)) {
        Error(WithoutUserInfo(step.argument) +
              " did not answer earlier in this run; not tried again");
        return false;
    }
    StepLog log(sink, "", quiet);
    const auto keptLog = ctx.log;
    ctx.log = log.Sink();
    std::optional<RequestReport> lastRequest;
    ctx.reported = [&lastRequest](const RequestReport& report) { lastRequest = report; };
    lastStatus_ = kNoRequest;
    bool ok = false;
    std::string raised;
    try {
        ok = step.definition->run(*this, step);
    } catch (const std::exception& e) {
        // What the window's error box would show, on one line.
        raised = ErrorBoxText(e.what());
    }
    ctx.log = keptLog;
    ctx.reported = {};
    if (ok) return true;
    if (toTelephone && lastStatus_ == 0) unanswered.Add(step.argument);
    log.ShowHeld();
    if (!raised.empty()) {
        Error(raised);
    } else if (lastStatus_ == kUnauthorized) {
        ExplainRefusedLogin(step);
    } else if (const auto words = WordFailure(lastRequest)) {
        Error(*words);
    }
    return false;
}

}  // namespace quillet::cli
