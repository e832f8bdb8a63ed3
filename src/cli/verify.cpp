// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/verify.hpp"

#include <chrono>
#include <thread>
#include <vector>

#include "core/cp1252.hpp"
#include "core/directory_check.hpp"
#include "core/phone_form.hpp"
#include "core/phone_history.hpp"
#include "core/request_options.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Pause between attempts: a refused connection fails at once, so this sets the pace.
constexpr auto kRetryPause = std::chrono::milliseconds(250);

}  // namespace

// The first attempt runs whatever the time-out, since the deadline is looked at only after a
// failed one; an attempt under way is not cut short by it.
VerifyOutcome VerifyTelephone(const HttpContext& ctx, const PhonebookGrid& sent,
                              const std::string& address, const LogSink& print) {
    const auto limit =
        std::chrono::milliseconds(ctx.timeoutMs != 0 ? ctx.timeoutMs : kDefaultTimeoutMs);
    const auto deadline = Clock::now() + limit;

    PhonebookGrid telephone;
    telephone.InitLayout();
    std::vector<std::string> lines;
    long status = 0;
    // A copy, so that the callbacks can be wrapped: log lines are held back, while answers and
    // reports are noted for the loop and still passed to the caller's own.
    HttpContext attempt = ctx;
    attempt.log = [&lines](const std::string& line) { lines.push_back(line); };
    attempt.answered = [&ctx, &status](long answer) {
        status = answer;
        if (ctx.answered) ctx.answered(answer);
    };
    // An address refused before anything was sent stays refused: no retry can help.
    bool unusable = false;
    attempt.reported = [&ctx, &unusable](const RequestReport& report) {
        unusable = !report.addressProblem.empty();
        if (ctx.reported) ctx.reported(report);
    };

    bool read = false;
    for (;;) {
        lines.clear();
        status = 0;
        PhoneForm form;
        read = FetchDirectory(attempt, telephone, form, address);
        if (read || status == kHttpUnauthorized || unusable || address.empty()) break;
        // Gives up when the pause alone would reach the deadline: with a limit of 1000 ms, a
        // failure at 700 ms is tried again, one at 750 ms is not.
        if (Clock::now() + kRetryPause >= deadline) break;
        std::this_thread::sleep_for(kRetryPause);
    }
    if (ctx.log) {
        for (const std::string& line : lines) ctx.log(line);
    }
    // The default outcome has differing at 0, so read being false is what keeps Matches() from
    // reporting a match.
    if (!read) return {};

    const std::vector<std::string> differences = CompareWithTelephone(telephone, sent);
    // The differences come as Windows-1252 text, while print takes UTF-8.
    for (const std::string& line : differences) print(Cp1252ToUtf8(line));
    return {true, differences.size(), EntriesInUse(telephone)};
}

std::string HoldsDirectoryText(int entries) {
    return "holds the directory (" + std::to_string(entries) +
           (entries == 1 ? " entry)" : " entries)");
}

}  // namespace quillet::cli
