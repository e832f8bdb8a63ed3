// Steps that read and write phonebook files.
#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/phonebook_file.hpp"

namespace quillet::cli {
namespace {

bool Load(Session& s, const Step& step) {
    s.ctx.log(LoadedLogLine(LoadPhonebookFile(s.grid, step.argument), step.argument));
    return true;
}

bool Save(Session& s, const Step& step) {
    s.ctx.log(SavedLogLine(SavePhonebookFile(s.grid, step.argument), step.argument));
    return true;
}

constexpr StepDefinition kSteps[] = {
    {"load", ArgumentKind::Text,
     "  load FILE       load a .qlf phonebook file\n"
     "                    quillet-cli load backup.qlf print\n",
     Load},
    {"save", ArgumentKind::Text,
     "  save FILE       save the directory to a .qlf file\n"
     "                    quillet-cli fetch 10.0.0.5 save backup.qlf\n",
     Save},
};

}  // namespace

std::span<const StepDefinition> FileSteps() { return kSteps; }

}  // namespace quillet::cli
