// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/session.hpp"

#include <exception>
#include <optional>

#include "cli/step_table.hpp"
#include "core/error_text.hpp"
#include "core/phone_address.hpp"
#include "core/regular_file.hpp"
#include "office/kept_write.hpp"

namespace quillet::cli {

namespace {
// A scan asks many addresses of which most never answer: more at once, a shorter wait.
constexpr int kDefaultScanJobs = 64;
// Used when timeoutSeconds is 0, which stands for no --timeout given; with --timeout 5 a scan
// waits 5000 ms as well.
constexpr int kDefaultScanTimeoutSeconds = 2;
}  // namespace

// Made on the first call and then kept. The settings are a const copy, so the rules cannot go
// stale, and the pointer holds as long as the session does.
const NumberRules* Session::Numbers() {
    if (!numbers_ && settings.numbers.IsSet()) {
        numbers_ = std::make_unique<NumberRules>(settings.numbers);
    }
    return numbers_.get();
}

// Inside the constructor "settings" is the parameter, not the member copied from it. Time-outs are
// cast to unsigned before the multiplication: the longest accepted, 4,000,000 seconds, gives
// 4,000,000,000 ms, which fits 32 bits unsigned but not a signed int.
Session::Session(std::ostream& output, std::ostream& errors, const Invocation& settings)
    : out(output),
      err(errors),
      quiet(settings.quiet),
      verbose(settings.verbose),
      jobs(settings.jobs),
      onlyChanged(settings.onlyChanged),
      port(settings.port),
      scanJobs(settings.jobsGiven ? settings.jobs : kDefaultScanJobs),
      scanTimeoutMs(static_cast<std::uint32_t>(settings.timeoutSeconds != 0
                                                   ? settings.timeoutSeconds
                                                   : kDefaultScanTimeoutSeconds) *
                    1000u),
      settings(settings),
      history(HistoryRoot(), HistoryKeepCount(ProcessEnvironment(kHistoryKeepVariable))) {
    grid.InitLayout();
    // The function holds this session's address, so a copied session would log through the old
    // one; copying is deleted.
    ctx.log = [this](const std::string& text) { sink.Write("", text); };
    ctx.timeoutMs = static_cast<std::uint32_t>(settings.timeoutSeconds) * 1000u;
    const CommandLineLogin& login = settings.credentials;
    // Copies only the Credentials part of the login; the netrc choices are handled below.
    if (!login.user.empty()) ctx.credentials = static_cast<const Credentials&>(login);
    // A named file wins over plain --netrc. An empty string stands for --netrc without a file
    // name, and an unset optional for no netrc at all.
    if (!login.netrcFile.empty()) {
        ctx.netrcFile = login.netrcFile;
    } else if (login.netrc) {
        ctx.netrcFile = std::string();
    }
}

FailureReport Session::RequestFailureAt(const std::string& address,
                                        const RequestReport& lastRequest) const {
    const bool given =
        ctx.credentials.has_value() || ctx.netrcFile.has_value() || ReadUserInfo(address).present;
    return RequestFailure(lastRequest, ShownAddress(address), given);
}

WriteSafety Session::Safety(const std::string& address, const LogSink& log,
                            std::optional<FailureReport>& failure) const {
    // The callbacks refer to the caller's failure, and mayWipe also to address and this session,
    // so all three must outlive the returned object. The log sink is copied.
    WriteSafety safety = office::KeepFirst(
        history, address, onlyChanged,
        [log](const std::string& file) {
            log("Previous directory of the telephone kept in " + file);
        },
        [&failure](const std::string& why) { failure = NotKeptFailure(why); });
    safety.mayWipe = [this, address, &failure](int heldEntries) {
        if (settings.allowEmpty) return true;
        failure = WipesFailure(ShownAddress(address), heldEntries);
        return false;
    };
    return safety;
}

void Session::Error(const std::string& text) { sink.Write("", "quillet-cli: " + text); }

bool Session::Run(const Step& step) {
    try {
        // A list run does not pass through RunOne, so its exceptions are caught here.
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
    const bool toTelephone = NamesTelephone(step.definition->argument);
    // A telephone that gave no answer earlier in the run fails at once, without waiting for
    // another time-out.
    if (toTelephone && unanswered.Contains(step.argument)) {
        Error(NoAnswerBeforeFailure(ShownAddress(step.argument)).Message());
        return false;
    }
    StepLog log(sink, "", quiet);
    const auto keptLog = ctx.log;
    // This sink and the reported callback below refer to locals of this call, so both are put back
    // before it returns, also after an exception.
    ctx.log = log.Sink();
    std::optional<RequestReport> lastRequest;
    ctx.reported = [&lastRequest](const RequestReport& report) { lastRequest = report; };
    // Clears what an earlier step left, which would otherwise be reported as this step's reason.
    failure.reset();
    bool ok = false;
    try {
        ok = step.definition->run(*this, step);
    } catch (const std::exception& e) {
        // What the window's error box would show, on one line.
        failure = RaisedFailure(ErrorBoxText(e.what()));
    }
    ctx.log = keptLog;
    ctx.reported = {};
    if (ok) return true;
    // The last request is only a fallback: a reason set by the step or raised as an exception is
    // kept.
    if (!failure && lastRequest) failure = RequestFailureAt(step.argument, *lastRequest);
    // Comes after the fallback, which may be what shows that the telephone did not answer.
    if (toTelephone && failure && failure->Unanswered()) unanswered.Add(step.argument);
    if (failure) Error(failure->Message());
    return false;
}

}  // namespace quillet::cli
