// SPDX-License-Identifier: GPL-3.0-or-later
// The questions the window asks before a step that could lose the user's data: closing or
// replacing the grid with edits not saved, and a write the telephone will not keep as it stands.
#pragma once

#include <functional>

#include "app/dialogs.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {

// Whether edits not saved may go (the window closes, or a command replaces the grid). With
// unsaved edits it asks (UnsavedText): "Opslaan..." runs save, which returns whether the edits
// are saved now (a cancelled or failed save keeps them), "Niet opslaan" lets them go,
// "Annuleren" keeps them.
bool MayDropEdits(Dialogs& dialogs, bool unsaved, const std::function<bool()>& save);

// Whether a write of grid may go ahead: when the check finds entries that lose data on the
// telephone, the user is asked (WriteLossText, Nee the default); warnings alone ask nothing.
bool MayWrite(Dialogs& dialogs, const PhonebookGrid& grid, const PhoneForm& form);

}  // namespace quillet
