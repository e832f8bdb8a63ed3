// Fetching the telephone's personal directory into the grid and writing the grid back.
#pragma once

#include <string>

#include "core/phonebook_grid.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {

// Fetches address + "/pdir.htm" and reads it into isSpa50x, fieldNames and (unless namesOnly)
// grid rows 1..100. A failed fetch returns false and changes nothing; a missing entry marker
// logs "Cannot read " + N and returns false.
bool ReadPhonebook(const HttpContext& ctx, PhonebookGrid& grid, bool& isSpa50x,
                   FieldNameArray& fieldNames, const std::string& address, bool namesOnly);

// Refreshes the field names and model from the telephone (names only), posts grid rows 1..100
// to the directory form and logs the telephone's answer. A post that fails, answers with an
// empty body or with an HTTP error status logs "ERROR: " + the answer, then "Not saved!", and
// returns false. The grid is never changed.
bool WritePhonebook(const HttpContext& ctx, PhonebookGrid& grid, bool& isSpa50x,
                    FieldNameArray& fieldNames, const std::string& address);

// The fetch command: an empty address logs "FOUT: Toestel IP is niet ingegeven" and returns
// false; any other text is read in full mode exactly as typed.
bool FetchDirectory(const HttpContext& ctx, PhonebookGrid& grid, bool& isSpa50x,
                    FieldNameArray& fieldNames, const std::string& addressText);

// The write command: an empty address logs "FOUT: Toestel IP is niet ingegeven" and returns
// false; any other text is written to exactly as typed.
bool PushDirectory(const HttpContext& ctx, PhonebookGrid& grid, bool& isSpa50x,
                   FieldNameArray& fieldNames, const std::string& addressText);

}  // namespace quillet
