// What the steps of one run share: the grid and the window state the commands use, as the
// window holds them, and where log lines and printed output go.
#pragma once

#include <ostream>
#include <string>

#include "cli/cli.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "phonelink/http_request.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {

struct Session {
    Session(std::ostream& output, std::ostream& errors);

    // Runs one step; an error it raises is written as one line and counts as a failed step.
    bool Run(const Step& step);

    std::ostream& out;
    std::ostream& err;
    PhonebookGrid grid;
    HttpContext ctx;
    PhoneForm phoneForm;
    std::string copiedRow;
};

}  // namespace quillet::cli
