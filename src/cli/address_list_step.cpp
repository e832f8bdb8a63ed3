// SPDX-License-Identifier: GPL-3.0-or-later
// A step on every telephone of an address list: worker threads take the telephones in turn,
// each with its own connection, form and log; the directory is only read meanwhile.
#include <algorithm>
#include <exception>

#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/error_text.hpp"
#include "core/phone_address.hpp"
#include "core/process_hardening.hpp"
#include "http/curl_library.hpp"
#include "office/telephone_run.hpp"

namespace quillet::cli {
namespace {

using office::TelephoneOutcome;
using office::TelephoneState;

// A failure's reason: the words of its failure report.
TelephoneOutcome Failed(std::string reason) {
    return {TelephoneState::Failed, std::move(reason), {}};
}

// The telephone's log is held unless --verbose: its result line, or the summary, says in plain
// words how it ended.
TelephoneOutcome RunOnTelephone(Session& s, TelephoneRun run, const std::string& address) {
    const std::string prefix = "[" + ShownAddress(address) + "] ";
    StepLog log(s.sink, prefix, !s.verbose);
    const auto refuse = [&log](const FailureReport& failure) {
        log.Line(failure.Message());
        return Failed(failure.words);
    };
    if (!office::IsSingleAddress(address)) return refuse(NotAnAddressFailure());
    if (s.unanswered.Contains(address)) return refuse(NoAnswerBeforeFailure(ShownAddress(address)));

    HttpContext ctx = s.ctx;  // the run's credentials and time-out
    // --user's credentials are offered only to a request whose address names no user.
    const std::string target = ctx.credentials ? WithoutUserInfo(address) : address;
    ctx.log = log.Sink();
    std::optional<RequestReport> lastRequest;
    ctx.reported = [&lastRequest](const RequestReport& report) { lastRequest = report; };
    PhoneForm form;
    const LogSink print = [&](const std::string& text) {
        s.outSink.Write(prefix, s.console.FromUtf8(text));
    };
    bool ok = false;
    std::optional<FailureReport> failure;
    bool unchanged = false;
    std::string found;
    try {
        ok = run({ctx, s.grid, form, target, print, failure, unchanged, found, s});
    } catch (const std::exception& e) {
        failure = RaisedFailure(ErrorBoxText(e.what()));
        log.Line("quillet-cli: " + failure->Message());
    }
    if (ok) return {unchanged ? TelephoneState::Unchanged : TelephoneState::Done, {}, found};
    if (!failure && lastRequest) failure = s.RequestFailureAt(address, *lastRequest);
    if (!failure) failure = RaisedFailure("failed");
    if (failure->Unanswered()) s.unanswered.Add(address);
    return Failed(failure->words);
}

// "10.0.0.5: written", "10.0.0.9: refused the connection or is out of reach".
std::string ResultLine(const Step& step, const std::string& address,
                       const TelephoneOutcome& outcome) {
    std::string result = outcome.reason;
    if (outcome.Succeeded()) {
        result = !outcome.found.empty()                       ? outcome.found
                 : !step.definition->writes                   ? "succeeded"
                 : outcome.state == TelephoneState::Unchanged ? "unchanged"
                                                              : "written";
    }
    return ShownAddress(address) + ": " + result;
}

// "verify @phones.txt: 3 of 5 telephones succeeded; failed: A (reason), B (reason)"; a write says
// "written", as its result lines do: "push @phones.txt: 3 of 5 telephones written; failed: ...",
// with --only-changed "push @phones.txt: 28 of 30 telephones written, 2 unchanged".
std::string Summary(const Step& step, const std::vector<std::string>& addresses,
                    const std::vector<TelephoneOutcome>& outcomes, bool onlyChanged) {
    const office::RunCounts counts = office::CountOutcomes(outcomes);
    const size_t unchanged = counts.unchanged;
    const size_t succeeded = counts.done + counts.unchanged;
    std::string text = std::string(step.definition->name) + " " + step.argument + ": ";
    if (step.definition->writes) {
        text += std::to_string(succeeded - unchanged) + " of " + std::to_string(outcomes.size()) +
                " telephones written";
        if (onlyChanged) text += ", " + std::to_string(unchanged) + " unchanged";
    } else {
        text += std::to_string(succeeded) + " of " + std::to_string(outcomes.size()) +
                " telephones succeeded";
    }
    const char* separator = "; failed: ";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].Succeeded()) continue;
        text += separator + ShownAddress(addresses[i]) + " (" + outcomes[i].reason + ")";
        separator = ", ";
    }
    return text;
}

}  // namespace

bool RunOnAddressList(Session& session, const Step& step) {
    const std::string file = step.argument.substr(1);
    const std::vector<std::string> addresses = office::ReadAddressList(file);
    if (addresses.empty()) {
        session.Error("no addresses in " + file);
        return false;
    }
    if (std::any_of(addresses.begin(), addresses.end(), [](const std::string& address) {
            return ReadUserInfo(address).passwordGiven;
        })) {
        HardenProcessHoldingSecrets();
        session.sink.Write("", PasswordInListWarning(file));
        if (session.ctx.credentials) {
            session.sink.Write("",
                               IgnoredPasswordWarning("the passwords in the addresses of " + file));
        }
    }
    // libcurl's global set-up runs here, before any thread could race another to it.
    PrepareCurlForThreads();

    const TelephoneRun run = step.definition->onTelephone;
    const std::vector<TelephoneOutcome> outcomes = office::RunOnTelephones(
        addresses.size(), session.jobs,
        [&](size_t i) { return RunOnTelephone(session, run, addresses[i]); },
        // By default each telephone says in one line how it ended, as it ends.
        [&](size_t i, const TelephoneOutcome& outcome) {
            if (outcome.state == TelephoneState::Busy || session.quiet || session.verbose) return;
            try {
                session.sink.Write("", ResultLine(step, addresses[i], outcome));
            } catch (const std::exception&) {
                // The summary still names the telephone.
            }
        });

    const bool all =
        std::all_of(outcomes.begin(), outcomes.end(),
                    [](const TelephoneOutcome& outcome) { return outcome.Succeeded(); });
    // Quiet, the summary is written only when it names a telephone that failed.
    if (!all || !session.quiet) {
        session.sink.Write("", Summary(step, addresses, outcomes, session.onlyChanged));
    }
    return all;
}

}  // namespace quillet::cli
