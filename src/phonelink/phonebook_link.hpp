// Fetching the telephone's personal directory into the grid and writing the grid back.
//
// The telephone's form (model and field names) is an output of every read: the caller keeps it
// in a PhoneForm and passes it to each call, which refreshes it from the page it reads.
#pragma once

#include <string>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {

// Fetches address + "/pdir.htm" and reads the telephone's form into form and (unless
// namesOnly) the entries into grid rows 1..100. A failed fetch returns false and changes
// nothing; a missing entry marker logs "Cannot read " + N and returns false.
bool ReadPhonebook(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                   const std::string& address, bool namesOnly);

// Refreshes form from the telephone (names only), posts grid rows 1..100 to the directory form
// and logs the telephone's answer. A post that fails, answers with an empty body or with an
// HTTP error status logs "ERROR: " + the answer, then "Not saved!", and returns false.
bool WritePhonebook(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                    const std::string& address);

// The fetch command: an empty address logs "FOUT: Toestel IP is niet ingegeven" and returns
// false; any other text is read in full mode exactly as typed.
bool FetchDirectory(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                    const std::string& addressText);

// The write command: an empty address logs "FOUT: Toestel IP is niet ingegeven" and returns
// false; any other text is written to exactly as typed.
bool PushDirectory(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                   const std::string& addressText);

}  // namespace quillet
