// SPDX-License-Identifier: GPL-3.0-or-later
// The form body encoder on any entry text and any grid: the encoding uses only the safe bytes
// and decodes back to the text, and the body has one field per entry.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/form_body.hpp"
#include "core/phonebook_grid.hpp"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not what the encoder writes
}

// Decodes what EncodeEntry writes; aborts on anything it would never write.
std::string Decode(const std::string& encoded) {
    std::string text;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            text += ' ';
        } else if (c == '%') {
            if (i + 2 >= encoded.size()) std::abort();
            const int hi = HexDigit(encoded[i + 1]);
            const int lo = HexDigit(encoded[i + 2]);
            if (hi < 0 || lo < 0) std::abort();
            text += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            text += c;
        } else {
            std::abort();
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string entry = input.ConsumeRandomLengthString(512);
    if (Decode(quillet::EncodeEntry(entry)) != entry) std::abort();

    // A grid and field names from the rest of the input; names hold no "&" or "=" here, so the
    // body splits back into exactly 100 fields.
    quillet::PhonebookGrid grid;
    grid.InitLayout();
    quillet::FieldNameArray names;
    for (int n = 1; n <= quillet::PhonebookGrid::kEntries && input.remaining_bytes() > 0; ++n) {
        grid.SetCell(1, n, input.ConsumeRandomLengthString(64));
        grid.SetCell(2, n, input.ConsumeRandomLengthString(64));
        std::string name = input.ConsumeRandomLengthString(quillet::kFieldNameMax);
        std::replace(name.begin(), name.end(), '&', 'x');
        std::replace(name.begin(), name.end(), '=', 'x');
        names[static_cast<std::size_t>(n)] = name;
    }
    const std::string body = quillet::BuildFormBody(grid, names);
    std::size_t from = 0;
    for (int n = 1; n <= quillet::PhonebookGrid::kEntries; ++n) {
        const std::size_t end =
            n < quillet::PhonebookGrid::kEntries ? body.find('&', from) : body.size();
        if (end == std::string::npos) std::abort();
        const std::string field = body.substr(from, end - from);
        const std::string& name = names[static_cast<std::size_t>(n)];
        if (field.compare(0, name.size() + 1, name + "=") != 0) std::abort();
        const std::string value = Decode(field.substr(name.size() + 1));
        const std::string& person = grid.Cell(1, n);
        const std::string expected =
            person.empty() ? "" : quillet::EntryText(person, grid.Cell(2, n));
        if (value != expected) std::abort();
        from = end + 1;
    }
    if (from != body.size() + 1) std::abort();
    return 0;
}
