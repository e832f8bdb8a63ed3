#include "cli/session.hpp"

#include <exception>

#include "cli/step_table.hpp"
#include "core/error_text.hpp"

namespace quillet::cli {

Session::Session(std::ostream& output, std::ostream& errors) : out(output), err(errors) {
    grid.InitLayout();
    ctx.log = [this](const std::string& text) { err << text << '\n' << std::flush; };
}

bool Session::Run(const Step& step) {
    try {
        return step.definition->run(*this, step);
    } catch (const std::exception& e) {
        // What the window's error box would show, on one line.
        err << "quillet-cli: " << ErrorBoxText(e.what()) << '\n' << std::flush;
        return false;
    }
}

}  // namespace quillet::cli
