// SPDX-License-Identifier: GPL-3.0-or-later
// The "Meer" button's menu: it opens the office's dialogs, each made on first use and kept, as a
// window of its own beside the main window, so the grid stays usable.
#pragma once

class TForm1;

namespace quillet {

// Gives form.MoreButton its menu (form.MoreMenu); the button opens it, also from the keyboard.
void AddMoreMenu(TForm1& form);

// After a change of language: the menu's texts in the new one, and each office dialog that is
// not at work made again in it (shown again where it was, when it was open).
void SetMoreMenuTexts(TForm1& form);

}  // namespace quillet
