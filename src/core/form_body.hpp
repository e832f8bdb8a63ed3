// SPDX-License-Identifier: GPL-3.0-or-later
// The directory form that is posted to the telephone: entry encoding, form body, form address
// and the request options that go with it.
#pragma once

#include <string>
#include <string_view>

#include "core/phonebook_grid.hpp"
#include "core/request_options.hpp"

namespace quillet {

// Encodes an entry text byte by byte: letters and digits stay, a blank becomes "+", every
// other byte (0x80..0xFF included) becomes "%" and two upper-case hexadecimal digits.
std::string EncodeEntry(std::string_view text);

// "n=" + name + ";p=" + number.
std::string EntryText(std::string_view name, std::string_view number);

// The entry text that is written for grid row n: EntryText of its name and number when the name
// cell is not empty (a name of blanks counts), else the empty text: the telephone receives a row
// without a name as an empty entry even when it holds a number.
std::string WrittenEntryText(const PhonebookGrid& grid, int n);

// The form body from grid rows 1..100: field name, "=", and the encoded entry text when the
// name cell is not empty (a name of blanks counts), joined by "&". A row without a name is
// posted as an empty entry even when it holds a number.
std::string BuildFormBody(const PhonebookGrid& grid, const FieldNameArray& fieldNames);

// The form's path on the telephone: "/pdir.csc" on SPA50x telephones, else "/pdir.spa".
std::string FormPath(bool isSpa50x);

// The request options of the post: the directory page as referrer and a browser's accept
// list; the other lines only show in the request's log line. The address is the referrer's
// value, never option text: whatever it holds cannot add a line to the list.
RequestOptions FormPostOptions(std::string_view address);

}  // namespace quillet
