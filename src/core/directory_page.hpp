// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the telephone's personal directory page: the model test, the entry markers, the
// form field names, the fields' maxlength and the name and number of each entry.
//
// The page is taken as the telephone sends it: single-byte text. Attribute texts are read as a
// browser reads them (in double or single quotes, or unquoted); only the entry values have their
// character references decoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

// True when the page holds "SPA50" (letter case counts) outside every value="..." text (the
// attribute's name in any letter case, blanks around "="): SPA50x telephones post to ".csc", and
// a directory entry's own value must not decide that.
bool PageIsSpa50x(std::string_view page);

// "<td>" + n + ".<td>", the text that starts entry n's row on the page.
std::string EntryMarker(int n);

// The attributes of the first input element of an entry's part of the page, read as a browser
// reads them: names in any letter case, blanks around "=", texts in double or single quotes or
// unquoted, of any length (the page itself is bounded); the first of each attribute counts, one
// without "=" has the empty text. Each is nothing when the input has no such attribute.
struct InputAttributes {
    std::optional<std::string> name;
    std::optional<std::string> value;
    std::optional<std::string> maxLength;
};
// nullopt when part holds no input element, or its tag cannot be read: a quoted text that never
// ends, or the page ending inside the tag.
std::optional<InputAttributes> ReadInputTag(std::string_view part);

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
// input has none) and, unless namesOnly, reads the entry number, name and number for grid row N
// from the value of the entry's input (ReadInputTag). The value's character references are
// decoded and control characters become blanks before it is split. The grid is written only when
// all 100 entries were read. A missing marker, or an entry whose input cannot be read or has no
// value attribute, logs "Cannot read " + N and returns false with the grid unchanged; the form's
// entries from N on are left as they were.
bool ApplyDirectoryPage(std::string_view page, PhonebookGrid& grid, PhoneForm& form, bool namesOnly,
                        const LogSink& log);

}  // namespace quillet
