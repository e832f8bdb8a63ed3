// SPDX-License-Identifier: GPL-3.0-or-later
// Steps that talk to a telephone: read its directory into the grid, write the grid to it.
#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {
namespace {

// Moves a directory between a telephone and a grid. Fetch and Push work on the session's grid for
// one address, while PushOnTelephone does the same write for one telephone of an @FILE list,
// taking context, grid, form and failure from its TelephoneWork. Both writes pass through the
// checks that Session::Safety builds.
bool Fetch(Session& s, const Step& step) {
    return FetchDirectory(s.ctx, s.grid, s.phoneForm, step.argument);
}

bool Push(Session& s, const Step& step) {
    return PushDirectory(s.ctx, s.grid, s.phoneForm, step.argument,
                         s.Safety(step.argument, s.ctx.log, s.failure)) != WriteResult::Failed;
}

bool PushOnTelephone(const TelephoneWork& w) {
    const WriteResult result = PushDirectory(w.ctx, w.grid, w.form, w.address,
                                             w.session.Safety(w.address, w.ctx.log, w.failure));
    // Goes to this telephone's own log instead of Session::Error, so that the reason stays with
    // its other lines.
    if (w.failure) w.ctx.log("quillet-cli: " + w.failure->Message());
    // Noted separately because the return value is true for an unchanged telephone as well as for
    // a written one.
    w.unchanged = result == WriteResult::Unchanged;
    return result != WriteResult::Failed;
}

constexpr StepDefinition kSteps[] = {
    {"fetch", ArgumentKind::Address,
     "  fetch ADDRESS   read the telephone's directory\n"
     "                    quillet-cli fetch 10.0.0.5 print\n",
     Fetch},
    {"push", ArgumentKind::Address,
     "  push ADDRESS    write the directory to the telephone, keeping what it held;\n"
     "                  @FILE: to each telephone in the file\n"
     "                    quillet-cli load backup.qlf push 10.0.0.5\n",
     Push, PushOnTelephone, nullptr, true},
};

}  // namespace

std::span<const StepDefinition> PhoneSteps() { return kSteps; }

}  // namespace quillet::cli
