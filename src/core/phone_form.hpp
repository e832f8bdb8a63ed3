// SPDX-License-Identifier: GPL-3.0-or-later
// What the last directory page read told about the telephone's directory form.
#pragma once

#include <array>

#include "core/phonebook_grid.hpp"

namespace quillet {

struct PhoneForm {
    // The page is an SPA50x page: the form posts to the ".csc" address.
    bool isSpa50x = false;
    // Each entry's field name, indexed 1..100 (index 0 unused).
    FieldNameArray fieldNames{};
    // Each entry's input "maxlength", indexed 1..100; 0 while unknown.
    std::array<int, PhonebookGrid::kEntries + 1> maxLengths{};
};

}  // namespace quillet
