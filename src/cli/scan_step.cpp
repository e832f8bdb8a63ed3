// SPDX-License-Identifier: GPL-3.0-or-later
// The step that finds the telephones on a network.
#include <variant>

#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/network_range.hpp"
#include "office/scan_ranges.hpp"
#include "phonelink/network_scan.hpp"

namespace quillet::cli {
namespace {

// Finds the telephones in a range of addresses. CheckNetwork is the table's check of the argument,
// and Scan resolves it into ranges and asks them. Bare addresses go to standard output while
// descriptions and the summary go to the log, so redirected output is a clean list of addresses.
std::string CheckNetwork(const std::string& argument) {
    if (argument.starts_with('@')) return {};  // the file is read when the step runs
    const auto parsed = ParseNetwork(argument);
    const auto* why = std::get_if<std::string>(&parsed);
    // The variant holds a string only when parsing failed; an empty result means the argument is
    // accepted.
    return why ? *why : std::string();
}

bool Scan(Session& s, const Step& step) {
    const auto ranges = office::ScanRanges(step.argument);
    if (const auto* why = std::get_if<std::string>(&ranges)) {
        s.Error("scan " + step.argument + ": " + *why);
        return false;
    }
    const ScanSettings settings{s.port, s.scanJobs, s.scanTimeoutMs};
    // Each find is described while the scan is still running. LineSink writes under a lock, so a
    // line stays whole even when callbacks overlap.
    const ScanResult result = ScanNetwork(
        std::get<std::vector<AddressRange>>(ranges), settings, [&s](const FoundTelephone& t) {
            if (s.quiet) return;
            if (t.asksPassword) {
                s.sink.Write("", t.address + " asks for a user name and password");
            } else {
                s.sink.Write("", t.address + " " + ModelName(t) + " " + std::to_string(t.entries) +
                                     " entries");
            }
        });
    // The addresses follow once the scan has ended, including those of telephones that ask for a
    // password.
    for (const FoundTelephone& t : result.found) s.out << s.console.FromUtf8(t.address) << '\n';
    s.out.flush();

    // For one locked telephone in a /24 with 254 addresses asked, this gives "1 telephone found
    // among 254 addresses; 1 asks for a user name and password".
    std::string summary = "scan " + step.argument + ": " + std::to_string(result.found.size()) +
                          (result.found.size() == 1 ? " telephone" : " telephones") +
                          " found among " + std::to_string(result.asked) + " addresses";
    if (result.locked > 0) {
        summary += "; " + std::to_string(result.locked) + (result.locked == 1 ? " asks" : " ask") +
                   " for a user name and password";
    }
    // Quiet, the summary is written only when the scan failed (found nothing).
    if (!s.quiet || result.found.empty()) s.sink.Write("", summary);
    // Finding nothing is a failure. Neither s.failure nor s.ctx is used in this step, so the
    // summary is what tells the user why.
    return !result.found.empty();
}

constexpr StepDefinition kSteps[] = {
    {"scan", ArgumentKind::Text,
     "  scan NETWORK    find the telephones on 10.0.0.0/24, 10.0.0.10-10.0.0.60 or\n"
     "                  the networks in @FILE (at most a /16) with one GET of the\n"
     "                  directory page each; their addresses go to standard output,\n"
     "                  those that ask for a password too\n"
     "                    quillet-cli scan 10.0.0.0/24 > phones.txt\n",
     Scan, nullptr, CheckNetwork},
};

}  // namespace

std::span<const StepDefinition> ScanSteps() { return kSteps; }

}  // namespace quillet::cli
