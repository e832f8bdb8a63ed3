// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/form_body.hpp"

namespace quillet {

namespace {
// Compares ASCII ranges only, so the answer does not depend on the locale and bytes from 0x80 up
// are false.
bool IsAlphaNumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

std::string EncodeEntry(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters for each byte, so the appends below never reallocate.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, 0xE9 would be negative and its shift would index outside kHex; as
        // unsigned it gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlphaNumeric(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string EntryText(std::string_view name, std::string_view number) {
    std::string text = "n=";
    text += name;
    text += ";p=";
    text += number;
    return text;
}

std::string WrittenEntryText(const PhonebookGrid& grid, int n) {
    const std::string& name = grid.Cell(PhonebookGrid::kNameColumn, n);
    if (name.empty()) return {};
    return EntryText(name, grid.Cell(PhonebookGrid::kNumberColumn, n));
}

std::string BuildFormBody(const PhonebookGrid& grid, const FieldNameArray& fieldNames) {
    std::string body;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        // Element 0 of fieldNames is not used here, and names go in unencoded.
        body += fieldNames[static_cast<size_t>(n)];
        body += '=';
        // Encoding covers the entry's own "=" and ";", keeping them apart from the form's
        // separators: name "Al", number "12" gives "n%3DAl%3Bp%3D12".
        body += EncodeEntry(WrittenEntryText(grid, n));
        if (n < PhonebookGrid::kEntries) body += '&';
    }
    return body;
}

std::string FormPath(bool isSpa50x) { return isSpa50x ? "/pdir.csc" : "/pdir.spa"; }

RequestOptions FormPostOptions(std::string_view address) {
    RequestOptions options;
    // The address must come without scheme or trailing slash, as both are added around it.
    options.SetValue("Referer", "http://" + std::string(address) + "/pdir.htm");
    options.SetValue("Accept", "text/html, application/xhtml+xml, */*");
    options.SetValue("Accept-Language", "nl-NL,nl;q=0.5");
    options.SetValue("User-Agent", "Mozilla/5.0 (Windows) like Gecko");
    options.SetValue("UA-CPU", "AMD64");
    return options;
}

}  // namespace quillet
