// SPDX-License-Identifier: GPL-3.0-or-later
// A step on every telephone of an address list: worker threads take the telephones in turn,
// each with its own connection, form and log; the directory is only read meanwhile.
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/error_text.hpp"
#include "core/phone_address.hpp"
#include "core/process_hardening.hpp"
#include "phonelink/curl_library.hpp"

namespace quillet::cli {
namespace {

struct Outcome {
    bool ok = false;
    std::string reason;      // why it failed: the words of its failure report
    bool unchanged = false;  // a write found the directory there already
    std::string found;       // what a step that succeeded found, when it says more
};

// The telephone's log is held unless --verbose; quiet, a failed telephone shows it.
Outcome RunOnTelephone(Session& s, TelephoneRun run, const std::string& address) {
    const std::string prefix = "[" + ShownAddress(address) + "] ";
    StepLog log(s.sink, prefix, !s.verbose);
    const auto showHeld = [&s, &log] {
        if (s.quiet) log.ShowHeld();
    };
    const auto refuse = [&log, &showHeld](const FailureReport& failure) {
        log.Line(failure.Message());
        showHeld();
        return Outcome{false, failure.words, false, {}};
    };
    if (!IsSingleAddress(address)) return refuse(NotAnAddressFailure());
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
    if (ok) return {true, {}, unchanged, found};
    if (!failure && lastRequest) failure = s.RequestFailureAt(address, *lastRequest);
    if (!failure) failure = RaisedFailure("failed");
    if (failure->Unanswered()) s.unanswered.Add(address);
    showHeld();
    return {false, failure->words, false, {}};
}

// "10.0.0.5: written", "10.0.0.9: refused the connection or is out of reach".
std::string ResultLine(const Step& step, const std::string& address, const Outcome& outcome) {
    std::string result = outcome.reason;
    if (outcome.ok) {
        result = !outcome.found.empty()     ? outcome.found
                 : !step.definition->writes ? "succeeded"
                 : outcome.unchanged        ? "unchanged"
                                            : "written";
    }
    return ShownAddress(address) + ": " + result;
}

// "push @phones.txt: 3 of 5 telephones succeeded; failed: A (reason), B (reason)"; a write
// with --only-changed: "push @phones.txt: 28 of 30 telephones written, 2 unchanged".
std::string Summary(const Step& step, const std::vector<std::string>& addresses,
                    const std::vector<Outcome>& outcomes, bool onlyChanged) {
    const auto unchanged = std::count_if(outcomes.begin(), outcomes.end(),
                                         [](const Outcome& outcome) { return outcome.unchanged; });
    const auto succeeded = std::count_if(outcomes.begin(), outcomes.end(),
                                         [](const Outcome& outcome) { return outcome.ok; });
    std::string text = std::string(step.definition->name) + " " + step.argument + ": ";
    if (onlyChanged && step.definition->writes) {
        text += std::to_string(succeeded - unchanged) + " of " + std::to_string(outcomes.size()) +
                " telephones written, " + std::to_string(unchanged) + " unchanged";
    } else {
        text += std::to_string(succeeded) + " of " + std::to_string(outcomes.size()) +
                " telephones succeeded";
    }
    const char* separator = "; failed: ";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].ok) continue;
        text += separator + ShownAddress(addresses[i]) + " (" + outcomes[i].reason + ")";
        separator = ", ";
    }
    return text;
}

}  // namespace

bool RunOnAddressList(Session& session, const Step& step) {
    const std::string file = step.argument.substr(1);
    const std::vector<std::string> addresses = ReadAddressList(file);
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

    std::vector<Outcome> outcomes(addresses.size());
    std::atomic<size_t> next{0};
    const TelephoneRun run = step.definition->onTelephone;
    const auto work = [&] {
        for (size_t i = next++; i < addresses.size(); i = next++) {
            // Nothing may leave a thread: it would end the program.
            try {
                outcomes[i] = RunOnTelephone(session, run, addresses[i]);
            } catch (const std::exception& e) {
                outcomes[i] = {false, e.what(), false, {}};
            }
            // By default each telephone says in one line how it ended, as it ends.
            try {
                if (!session.quiet && !session.verbose) {
                    session.sink.Write("", ResultLine(step, addresses[i], outcomes[i]));
                }
            } catch (const std::exception&) {
                // The summary still names the telephone.
            }
        }
    };
    {
        const size_t count = std::min(addresses.size(), static_cast<size_t>(session.jobs));
        std::vector<std::jthread> workers;
        workers.reserve(count);
        for (size_t k = 0; k < count; ++k) workers.emplace_back(work);
    }  // joins every worker

    const bool all = std::all_of(outcomes.begin(), outcomes.end(),
                                 [](const Outcome& outcome) { return outcome.ok; });
    // Quiet, the summary is written only when it names a telephone that failed.
    if (!all || !session.quiet) {
        session.sink.Write("", Summary(step, addresses, outcomes, session.onlyChanged));
    }
    return all;
}

}  // namespace quillet::cli
