// SPDX-License-Identifier: GPL-3.0-or-later
// Labels of the window sized to their text in the font they are drawn in.
#pragma once

class QLabel;

namespace quillet {

// Texts sized to their content, as labels do by default, so no font clips them.
void FitWidth(QLabel* label);

// A label left of its box, both at fixed places: sized to its text, and where the font draws
// the text wider than the room before the box (fonts differ from the ones the places were made
// for), drawn a pixel smaller at a time, down to 9 px, so that it still shows whole; only then
// elided, with the whole text as its tooltip and accessible name.
void FitBefore(QLabel* label, int boxLeft);

}  // namespace quillet
