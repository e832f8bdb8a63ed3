// SPDX-License-Identifier: GPL-3.0-or-later
// The row commands of the grid's right-click menu, and the two that tidy the whole grid.
#include <stdexcept>

#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/directory_numbers.hpp"
#include "core/row_commands.hpp"

namespace quillet::cli {
namespace {

// Edits rows of the session's grid in place; nothing reaches a file until a later save step.
// Session::RunOne calls these functions through kSteps, with the row number in step.row. Copy and
// paste work together through s.copiedRow, which lives as long as the session, so one copy can
// serve several pastes. Copy and paste count as succeeded even when they change nothing; numbers
// throws when the run has no number profile.
bool Insert(Session& s, const Step& step) {
    InsertRow(s.grid, step.row);
    return true;
}

bool Copy(Session& s, const Step& step) {
    // Only what the window's menu would offer for this row runs.
    if (RowCommandsFor(s.grid, step.row, s.copiedRow).copy) s.copiedRow = CopyRow(s.grid, step.row);
    // A row that cannot be copied leaves the earlier copy in place: "copy 3 copy 50 paste 1" with
    // row 50 empty pastes row 3.
    return true;
}

bool Paste(Session& s, const Step& step) {
    // The copied text is part of the test, so a paste before any copy does nothing, and the run
    // goes on.
    if (RowCommandsFor(s.grid, step.row, s.copiedRow).paste)
        PasteRow(s.grid, step.row, s.copiedRow);
    return true;
}

bool Delete(Session& s, const Step& step) {
    DeleteRow(s.grid, step.row);
    return true;
}

bool Cleanup(Session& s, const Step&) {
    RemoveEmptyRows(s.grid);
    return true;
}

bool Sort(Session& s, const Step&) {
    SortRows(s.grid, {});
    return true;
}

bool Numbers(Session& s, const Step&) {
    // The session owns the rules and makes them on the first call; they are not to be deleted
    // here.
    const NumberRules* numbers = s.Numbers();
    // Checked before the rewrite, so the grid is unchanged when this throws.
    if (!numbers) throw std::runtime_error("numbers needs a number profile: give --region");
    // The rewrite happens inside the argument: dropping the log line would drop the work too.
    s.ctx.log(NumbersLogLine(RewriteNumbers(s.grid, *numbers), numbers->Profile()));
    return true;
}

constexpr StepDefinition kSteps[] = {
    {"insert", ArgumentKind::Row,
     "  insert ROW      insert an empty row at ROW (1-99)\n"
     "                    quillet-cli load a.qlf insert 1 save a.qlf\n",
     Insert},
    {"copy", ArgumentKind::Row,
     "  copy ROW        copy row ROW (a row without data is not copied)\n"
     "                    quillet-cli load a.qlf copy 3 paste 1 save a.qlf\n",
     Copy},
    {"paste", ArgumentKind::Row,
     "  paste ROW       paste the copied row at ROW (nothing is pasted before a copy)\n"
     "                    quillet-cli load a.qlf copy 3 paste 10 save a.qlf\n",
     Paste},
    {"delete", ArgumentKind::Row,
     "  delete ROW      delete row ROW\n"
     "                    quillet-cli load a.qlf delete 5 save a.qlf\n",
     Delete},
    {"cleanup", ArgumentKind::None,
     "  cleanup         remove empty rows between entries\n"
     "                    quillet-cli load a.qlf cleanup save a.qlf\n",
     Cleanup},
    {"sort", ArgumentKind::None,
     "  sort            remove empty rows, sort by name\n"
     "                    quillet-cli load a.qlf sort save a.qlf\n",
     Sort},
    {"numbers", ArgumentKind::None,
     "  numbers         write every number as the telephones dial it, by the number\n"
     "                  profile (--region, --number-form, --outside-line)\n"
     "                    quillet-cli --region NL load a.qlf numbers save a.qlf\n",
     Numbers},
};

}  // namespace

std::span<const StepDefinition> RowSteps() { return kSteps; }

}  // namespace quillet::cli
