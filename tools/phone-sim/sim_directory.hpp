// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated telephone knows of its personal directory: the page it serves, the form
// post it accepts, and the per-model details (field names, form address, model text).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/phonebook_grid.hpp"

namespace quillet::sim {

enum class Model { Spa922, Spa502G };

// "SPA922" or "SPA502G"; the SPA502G text holds "SPA50", as that telephone's pages do.
std::string_view ModelName(Model model);
std::optional<Model> ParseModel(std::string_view text);

// The form field name of entry n (1..100): a 4 (SPA922) or 5 (SPA502G) digit code that
// differs per entry and per model and does not follow the entry order. Telephones of one
// simulator (--count) each have their own variant: the same codes in another order.
std::string FieldName(Model model, int n, int variant = 0);
// The entry whose field name this is, or 0.
int EntryOfField(Model model, std::string_view fieldName, int variant = 0);

// "/pdir.spa" (SPA922) or "/pdir.csc" (SPA502G): where the directory form is posted.
std::string FormPath(Model model);

// The value attribute text of an entry: "n=NAME;p=NUMBER", or empty for an empty entry.
std::string EntryValueText(std::string_view name, std::string_view number);

// The maxlength of an entry's input on the telephone's page.
inline constexpr int kFieldMaxLength = 63;

// The personal directory page for the entries in grid rows 1..100 (columns 1 and 2), bytes
// as stored (Windows-1252), with the telephone's row layout; each input has maxLength.
std::string RenderDirectoryPage(Model model, const PhonebookGrid& entries, int variant = 0,
                                int maxLength = kFieldMaxLength);

// The short page the telephone answers a saved form with.
std::string RenderConfirmationPage(Model model, int changedEntries);

// Decodes one application/x-www-form-urlencoded component: "+" is a blank, "%XX" a byte;
// a "%" without two hexadecimal digits stays as it is.
std::string DecodeFormComponent(std::string_view text);

// Splits a form body at "&" into decoded name/value pairs (a field without "=" has an empty
// value; empty fields are skipped).
std::vector<std::pair<std::string, std::string>> DecodeFormBody(std::string_view body);

// Name and number of a posted entry text "n=NAME;p=NUMBER": the name runs to the last ";p=".
// An empty text is an empty entry; a text without ";p=" is all name.
struct StoredEntry {
    std::string name;
    std::string number;
};
StoredEntry ParseEntryText(std::string_view text);

// Applies a posted directory form to grid rows 1..100: each field whose name is an entry's
// field name replaces that entry; other fields are ignored. Returns how many entries changed.
int ApplyFormPost(Model model, std::string_view body, PhonebookGrid& entries, int variant = 0);

}  // namespace quillet::sim
