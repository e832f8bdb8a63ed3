// SPDX-License-Identifier: GPL-3.0-or-later
// Steps on what telephones held before each write: list it, write a version back, compare.
#include <optional>

#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/cp1252.hpp"
#include "core/directory_check.hpp"
#include "core/phone_address.hpp"
#include "core/phonebook_file.hpp"
#include "office/compare_sides.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {
namespace {

bool History(Session& s, const Step& step) {
    const std::vector<KeptVersion> versions = s.history.List(step.argument);
    // An empty list is no failure: the log names the folder that was searched, standard output
    // stays empty and the step still returns true.
    if (versions.empty()) {
        s.ctx.log("nothing kept for " + ShownAddress(step.argument) + " in " +
                  s.history.Folder(step.argument));
    }
    for (const KeptVersion& v : versions) {
        // A negative count marks a version whose entries could not be read. It is listed all the
        // same, so that its number and file stay visible.
        const std::string entries =
            v.entries < 0 ? "unreadable" : std::to_string(v.entries) + " entries";
        s.out << v.number << "  " << v.time << "  " << entries << "  " << s.console.FromUtf8(v.file)
              << '\n';
    }
    s.out.flush();
    return true;
}

bool Restore(Session& s, const Step& step) {
    // Loading comes before the push: an exception here ends the step with nothing sent.
    const KeptVersion version = s.history.Load(step.argument, step.version, s.grid);
    s.ctx.log("Restoring version " + std::to_string(version.number) + " of " +
              ShownAddress(step.argument) + ", kept " + version.time + " (" +
              std::to_string(version.entries) + " entries): " + version.file);
    // Written and unchanged both count as success. Safety keeps the telephone's present directory
    // before the post, so a restore can itself be taken back.
    return PushDirectory(s.ctx, s.grid, s.phoneForm, step.argument,
                         s.Safety(step.argument, s.ctx.log, s.failure)) != WriteResult::Failed;
}

// How a side is named in the lines: a telephone without its password.
std::string SideWords(const std::string& side) {
    return office::IsPhonebookFileName(side) ? side : ShownAddress(side);
}

bool Diff(Session& s, const Step& step) {
    PhonebookGrid a;
    PhonebookGrid b;
    // When A cannot be read, B is not tried.
    if (!office::ReadSide(s.ctx, s.history, step.argument, a) ||
        !office::ReadSide(s.ctx, s.history, step.second, b)) {
        return false;
    }
    const std::vector<EntryDifference> differences = CompareDirectories(a, b);
    const std::string aWords = s.console.FromUtf8(SideWords(step.argument)) + " has ";
    const std::string bWords = s.console.FromUtf8(SideWords(step.second)) + " has ";
    for (const EntryDifference& d : differences) {
        // Entry text is held in code page 1252, so it goes to UTF-8 first and then to what the
        // console needs.
        s.out << "entry " << d.entry << ": " << aWords
              << s.console.FromUtf8(Cp1252ToUtf8(ShownEntryText(d.a))) << ", " << bWords
              << s.console.FromUtf8(Cp1252ToUtf8(ShownEntryText(d.b))) << '\n';
    }
    s.out.flush();
    // Differences make the step fail, as with the usual compare tools: 3 differing entries give
    // three lines and then the failure built from the count 3. Equal sides print nothing and
    // return true.
    if (!differences.empty()) s.failure = DifferingEntriesFailure(differences.size());
    return differences.empty();
}

constexpr StepDefinition kSteps[] = {
    {"history", ArgumentKind::Text,
     "  history ADDRESS list the directories kept before writes to the telephone,\n"
     "                  newest first: number, time, entries, file\n"
     "                    quillet-cli history 10.0.0.5\n",
     History},
    {"restore", ArgumentKind::AddressVersion,
     "  restore ADDRESS [N]  write kept version N (default 1, the newest) back to\n"
     "                  the telephone, keeping what it holds now first\n"
     "                    quillet-cli restore 10.0.0.5 2 verify 10.0.0.5\n",
     Restore},
    {"diff", ArgumentKind::Pair,
     "  diff A B        list the entries that differ between A and B, each a .qlf\n"
     "                  file, a telephone's address or ADDRESS#N (a kept version);\n"
     "                  fails if any differ\n"
     "                    quillet-cli diff 10.0.0.5#1 10.0.0.5\n",
     Diff},
};

}  // namespace

std::span<const StepDefinition> HistorySteps() { return kSteps; }

}  // namespace quillet::cli
