// SPDX-License-Identifier: GPL-3.0-or-later
// The vCard reader on any bytes: entries hold no control bytes and clean numbers, the counts add
// up, at most 100 entries are kept, and the directory written back as vCard reads as one card
// per entry with a number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contacts_checks.hpp"
#include "core/contacts_vcard.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const PhonebookGrid grid = fuzz::CheckedImport(ReadVCards(input));

    std::size_t withNumber = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        withNumber += !grid.Cell(PhonebookGrid::kNumberColumn, row).empty();
    }
    fuzz::Require(ReadVCards(VCardText(grid)).size() == withNumber);
    return 0;
}
