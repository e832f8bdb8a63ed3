// Steps that talk to a telephone: read its directory into the grid, write the grid to it.
#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {
namespace {

bool Fetch(Session& s, const Step& step) {
    return FetchDirectory(s.ctx, s.grid, s.phoneForm, step.argument);
}

bool Push(Session& s, const Step& step) {
    return PushDirectory(s.ctx, s.grid, s.phoneForm, step.argument);
}

constexpr StepDefinition kSteps[] = {
    {"fetch", ArgumentKind::Text,
     "  fetch ADDRESS   read the telephone's directory        quillet-cli fetch 10.0.0.5 print\n",
     Fetch},
    {"push", ArgumentKind::Text,
     "  push ADDRESS    write the directory to the telephone  quillet-cli load backup.qlf push "
     "10.0.0.5\n",
     Push},
};

}  // namespace

std::span<const StepDefinition> PhoneSteps() { return kSteps; }

}  // namespace quillet::cli
