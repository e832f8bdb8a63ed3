// SPDX-License-Identifier: GPL-3.0-or-later
// The directory page reader on any page: full and names-only reads, then the checks every read
// must pass whatever the page holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/character_references.hpp"
#include "core/directory_page.hpp"
#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"

namespace {

bool HasControlChar(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const bool spa50x = quillet::PageIsSpa50x(page);
    // The model text outside the values is still in the page.
    if (spa50x && page.find("SPA50") == std::string_view::npos) std::abort();
    for (const bool namesOnly : {false, true}) {
        quillet::PhonebookGrid grid;
        grid.InitLayout();
        quillet::PhoneForm form;
        int lines = 0;
        const bool ok = quillet::ApplyDirectoryPage(page, grid, form, namesOnly,
                                                    [&](const std::string&) { ++lines; });
        // A complete read logs nothing; a stopped one logs exactly its "Cannot read" line.
        if (lines != (ok ? 0 : 1)) std::abort();
        if (form.isSpa50x != spa50x) std::abort();
        for (const auto& name : form.fieldNames) {
            if (name.size() > quillet::kFieldNameMax) std::abort();
        }
        for (const int maxLength : form.maxLengths) {
            if (maxLength < 0) std::abort();
        }
        // What reaches the grid holds no control character.
        for (int n = 1; n <= quillet::PhonebookGrid::kEntries; ++n) {
            if (HasControlChar(grid.Cell(quillet::PhonebookGrid::kNameColumn, n))) std::abort();
            if (HasControlChar(grid.Cell(quillet::PhonebookGrid::kNumberColumn, n))) std::abort();
        }
    }
    // An input's attribute texts are parts of the page.
    if (const auto input = quillet::ReadInputTag(page)) {
        for (const auto* text : {&input->name, &input->value, &input->maxLength}) {
            if (*text && (*text)->size() > size) std::abort();
        }
    }
    if (quillet::InputFieldName(page).size() > 99) std::abort();
    // Every reference is longer than the byte it stands for; a text without "&" stays as it is.
    const std::string decoded = quillet::DecodeCharacterReferences(page);
    if (decoded.size() > size) std::abort();
    if (page.find('&') == std::string_view::npos && decoded != page) std::abort();
    const quillet::EntryValue entry = quillet::SplitEntryValue(page);
    if (entry.name.size() > size || entry.number.size() > size) std::abort();
    return 0;
}
