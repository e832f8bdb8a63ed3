// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_questions.hpp"

#include "app/form1.hpp"
#include "core/directory_check.hpp"
#include "core/write_question.hpp"

namespace quillet {

bool MayClose(Dialogs& dialogs, bool unsaved, const std::function<bool()>& save) {
    if (!unsaved) return true;
    switch (dialogs.AskUnsaved(kAppTitle, kUnsavedQuestion)) {
        case UnsavedAnswer::Save:
            return save();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

bool MayWrite(Dialogs& dialogs, const PhonebookGrid& grid, const PhoneForm& form) {
    const auto question = WriteLossQuestion(CheckDirectory(grid, form));
    return !question || dialogs.AskYesNo(kAppTitle, *question);
}

}  // namespace quillet
