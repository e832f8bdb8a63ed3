// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for what the core reports as codes and numbers: the cell marks, the
// questions before a write or a close, and the grid's header. Dutch is the source text; an
// installed translator gives the window's other language.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/directory_check.hpp"

namespace quillet {

// A cell mark's reason, without the entry: "Nummer zonder naam: het toestel laat deze regel leeg".
QString FindingText(const Finding& finding);

// "2 regels verliezen gegevens op het toestel (regel 8: nummer zonder naam, regel 12: ...).
// Toch schrijven?" for the problems among findings; nothing when none is a problem.
std::optional<QString> WriteLossText(const std::vector<Finding>& findings);

// The question before a write that would wipe heldEntries entries from the telephone.
QString EmptyWriteText(int heldEntries);

// The question before closing with edits not saved.
QString UnsavedText();

// A side of a difference between two directories: the entry's name and number from its written
// text (Windows-1252, "n=Jan;p=201" gives "Jan  201"), or "niets" for an entry that holds
// nothing.
QString EntryText(const std::string& written);

// A header cell as the grid shows it: the stored header texts "Naam" and "Nummer" in the
// window's language, anything else (a header the user typed) as stored (Windows-1252).
QString HeaderText(const std::string& stored);

}  // namespace quillet
