// SPDX-License-Identifier: GPL-3.0-or-later
// Steps that look for what a telephone would not keep: before a write (check) and after it
// (verify, which reads the telephone back).
#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "cli/verify.hpp"
#include "core/directory_check.hpp"
#include "core/phone_address.hpp"

namespace quillet::cli {
namespace {

bool Check(Session& s, const Step&) {
    const std::vector<Finding> findings = CheckDirectory(s.grid, s.phoneForm, s.Numbers());
    const bool passed = !HasProblem(findings);
    // Quiet, a check that passes shows nothing: its warnings are for a person reading along.
    if (passed && s.quiet) return true;
    for (const Finding& finding : findings) {
        s.out << s.console.FromCp1252(FindingLine(finding)) << '\n';
    }
    s.out.flush();
    return passed;
}

// A telephone that was read but differs fails for that, not for its last request.
bool Compared(const VerifyOutcome& outcome, const std::string& address,
              std::optional<FailureReport>& failure) {
    if (outcome.read && outcome.differing > 0) {
        failure = DiffersFailure(ShownAddress(address), outcome.differing);
    }
    return outcome.Matches();
}

bool Verify(Session& s, const Step& step) {
    const LogSink print = [&s](const std::string& line) {
        s.out << s.console.FromUtf8(line) << '\n' << std::flush;
    };
    const VerifyOutcome outcome = VerifyTelephone(s.ctx, s.grid, step.argument, print);
    if (outcome.Matches() && s.ctx.log) {
        s.ctx.log(ShownAddress(step.argument) + ": " + HoldsDirectoryText(outcome.entries));
    }
    return Compared(outcome, step.argument, s.failure);
}

bool VerifyOnTelephone(const TelephoneWork& w) {
    const VerifyOutcome outcome = VerifyTelephone(w.ctx, w.grid, w.address, w.print);
    if (outcome.Matches()) {
        w.found = HoldsDirectoryText(outcome.entries);
        if (w.ctx.log) w.ctx.log(w.found);
    }
    return Compared(outcome, w.address, w.failure);
}

constexpr StepDefinition kSteps[] = {
    {"check", ArgumentKind::None,
     "  check           list entries the telephone would not keep as they are;\n"
     "                  fails when one would lose data\n"
     "                    quillet-cli load a.qlf check\n",
     Check},
    {"verify", ArgumentKind::Address,
     "  verify ADDRESS  read the telephone back (waiting while it restarts) and list\n"
     "                  the entries that differ from the directory; fails if any do\n"
     "                    quillet-cli load a.qlf push 10.0.0.5 verify 10.0.0.5\n",
     Verify, VerifyOnTelephone},
};

}  // namespace

std::span<const StepDefinition> CheckSteps() { return kSteps; }

}  // namespace quillet::cli
