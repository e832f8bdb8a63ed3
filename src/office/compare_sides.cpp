// SPDX-License-Identifier: GPL-3.0-or-later
#include "office/compare_sides.hpp"

#include "core/phone_form.hpp"
#include "core/phonebook_file.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::office {

// Tells the kinds of side apart by their text alone and loads the chosen one into a grid. The file
// suffix is tested first, then the version form; anything else is taken as a telephone's address,
// so "a#1.qlf" is a file.
std::optional<std::pair<std::string, int>> KeptVersionName(const std::string& text) {
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == text.size() ||
        hash + 7 < text.size() ||
        text.find_first_not_of("0123456789", hash + 1) != std::string::npos) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, hash), std::stoi(text.substr(hash + 1))};
}

bool IsPhonebookFileName(const std::string& text) {
    return text.size() > 4 && SameText(std::string_view(text).substr(text.size() - 4), ".qlf");
}

bool ReadSide(const HttpContext& ctx, const PhoneHistory& history, const std::string& side,
              PhonebookGrid& grid) {
    grid.InitLayout();
    if (IsPhonebookFileName(side)) {
        LoadPhonebookFile(grid, side, {}, CharsetOfPhonebookFile(HistoryRoot(), side));
        return true;
    }
    if (const auto kept = KeptVersionName(side)) {
        history.Load(kept->first, kept->second, grid);
        return true;
    }
    PhoneForm form;
    return FetchDirectory(ctx, grid, form, side);
}

}  // namespace quillet::office
