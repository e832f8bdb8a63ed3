// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the telephone's personal directory page: the model test, the entry markers, the
// form field names, the fields' maxlength and the name and number of each entry.
//
// The page is taken as the telephone sends it: single-byte text. Attribute texts are read as a
// browser reads them (in double or single quotes, or unquoted); only the entry values have their
// character references decoded.
#pragma once

#include <string>
#include <string_view>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

// True when the page holds "SPA50" (letter case counts) outside every value="..." text: SPA50x
// telephones post to ".csc", and a directory entry's own value must not decide that.
bool PageIsSpa50x(std::string_view page);

// "<td>" + n + ".<td>", the text that starts entry n's row on the page.
std::string EntryMarker(int n);

// The text of attribute `name` at the first occurrence of name + "=" in page. Blanks after the
// "=" are skipped. A text in double or single quotes runs to the matching quote, an unquoted one
// to the first blank or ">"; in each case that end must stand among the 100 characters after the
// text's start, else the text reads as empty (so at most 99 characters). When name + "=" is
// absent, the characters are taken as if it stood at position 0 and a double quote followed.
std::string ExtractAttribute(std::string_view page, std::string_view name);

// The field name of an entry: the `name` attribute of the first input element in the entry's
// part of the page, its attributes read as a browser reads them (names in any letter case,
// values in quotes or unquoted, a "name=" inside another attribute's value or name not counted).
// Empty when there is no such input, it has no name attribute, or the text is 100 characters or
// longer or never ends: the form cannot be posted for such an entry.
std::string InputFieldName(std::string_view part);

// Name and number of an entry's value attribute "n=NAME;p=NUMBER". A value without ";" is an
// empty entry. The name ends at the first ";"; the number is the text after the "p=" that
// starts the field after it (the first ";p="), fields that follow included, and empty when no
// such field stands.
struct EntryValue {
    std::string name;
    std::string number;
};
EntryValue SplitEntryValue(std::string_view value);

// An input's maxlength text as a browser reads it: leading blanks, then decimal digits; 0 when
// there are none.
int ParseMaxLength(std::string_view text);

// Walks the markers of entries 1..100 in order. Sets form.isSpa50x from the page, then for each
// entry stores its field name (InputFieldName, cut to 10 characters) and maxlength (0 when its
// input has none) and, unless namesOnly, reads the entry number, name and number for grid row N.
// The value's character references are decoded and control characters become blanks before it
// is split. The grid is written only when all 100 entries were found. A missing marker logs
// "Cannot read " + N and returns false with the grid unchanged; the form's entries from N on are
// left as they were.
bool ApplyDirectoryPage(std::string_view page, PhonebookGrid& grid, PhoneForm& form, bool namesOnly,
                        const LogSink& log);

}  // namespace quillet
