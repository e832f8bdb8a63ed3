// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/step_table.hpp"

namespace quillet::cli {

// Joins the groups into one list of pointers on the first call and returns that same list from
// then on. FindStep walks it in order, so the earlier of two equal names wins.
const std::vector<const StepDefinition*>& StepTable() {
    static const std::vector<const StepDefinition*> table = [] {
        std::vector<const StepDefinition*> all;
        for (const auto group : {PhoneSteps(), HistorySteps(), ScanSteps(), CheckSteps(),
                                 FileSteps(), RowSteps(), PrintSteps()}) {
            // By reference: a pointer must lead to the group's own element, not to a loop copy.
            for (const StepDefinition& step : group) all.push_back(&step);
        }
        return all;
    }();
    return table;
}

const StepDefinition* FindStep(std::string_view name) {
    for (const StepDefinition* step : StepTable()) {
        if (step->name == name) return step;
    }
    return nullptr;
}

}  // namespace quillet::cli
