// SPDX-License-Identifier: GPL-3.0-or-later
// The step that writes the grid's entries to standard output in the file's format.
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "cli/session.hpp"
#include "cli/step_table.hpp"
#include "core/phonebook_file.hpp"

namespace quillet::cli {
namespace {

// A full disk or a closed standard output, with the system's cause where the write left one.
std::string OutputErrorText(int err) {
    std::string text = "Cannot write to standard output";
    if (err != 0) text += ". " + std::error_code(err, std::generic_category()).message();
    return text;
}

bool Print(Session& s, const Step&) {
    errno = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        s.out << s.console.FromCp1252(PhonebookLine(s.grid, row)) << "\r\n";
    }
    s.out.flush();
    if (!s.out) throw std::runtime_error(OutputErrorText(errno));
    return true;
}

constexpr StepDefinition kSteps[] = {
    {"print", ArgumentKind::None,
     "  print           write the 100 entries to standard output in the file's format\n"
     "                    quillet-cli load a.qlf print\n",
     Print},
};

}  // namespace

std::span<const StepDefinition> PrintSteps() { return kSteps; }

}  // namespace quillet::cli
