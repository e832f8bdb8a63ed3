// Reading the telephone's personal directory page: the model test, the entry markers, the
// form field names and the name and number of each entry.
//
// The page is taken as the telephone sends it: single-byte text, nothing decoded or trimmed.
#pragma once

#include <string>
#include <string_view>

#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

// True when the page holds "SPA50" (letter case counts): SPA50x telephones post to ".csc".
bool PageIsSpa50x(std::string_view page);

// "<td>" + n + ".<td>", the text that starts entry n's row on the page.
std::string EntryMarker(int n);

// The text of attribute `name` at its first occurrence in page: the up to 99 characters that
// follow name + "=" and the opening quote, up to the closing double quote. An attribute whose
// closing quote is not among the 100 characters after the opening one reads as empty. When
// name + "=" is absent, the characters are taken as if it stood at position 0.
std::string ExtractAttribute(std::string_view page, std::string_view name);

// Name and number of an entry's value attribute "n=NAME;p=NUMBER". A value without ";" is an
// empty entry. The name ends at the first ";", the number runs from the first "p=" to the end.
struct EntryValue {
    std::string name;
    std::string number;
};
EntryValue SplitEntryValue(std::string_view value);

// Walks the markers of entries 1..100 in order. Sets isSpa50x from the page, then for each
// entry stores its field name (cut to 10 characters) and, unless namesOnly, writes the entry
// number, name and number into grid row N. A missing marker logs "Cannot read " + N and
// returns false; entries from N on are left as they were.
bool ApplyDirectoryPage(std::string_view page, PhonebookGrid& grid, bool& isSpa50x,
                        FieldNameArray& fieldNames, bool namesOnly, const LogSink& log);

}  // namespace quillet
