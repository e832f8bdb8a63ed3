// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_questions.hpp"

#include "app/form1.hpp"
#include "app/window_texts.hpp"
#include "core/directory_check.hpp"

namespace quillet {

// Both functions return true when the step may go ahead, and open a dialog only when there is
// something to lose.
bool MayDropEdits(Dialogs& dialogs, bool unsaved, const std::function<bool()>& save) {
    if (!unsaved) return true;
    switch (dialogs.AskUnsaved(kAppTitle, UnsavedText().toStdString())) {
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
    // No text means that no loss was found, so the dialog is skipped and the write goes ahead.
    const std::optional<QString> question = WriteLossText(CheckDirectory(grid, form));
    return !question || dialogs.AskYesNo(kAppTitle, question->toStdString());
}

}  // namespace quillet
