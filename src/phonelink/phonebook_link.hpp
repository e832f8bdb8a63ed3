// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching the telephone's personal directory into the grid and writing the grid back.
//
// The telephone's form (model and field names) is an output of every read: the caller keeps it
// in a PhoneForm and passes it to each call, which refreshes it from the page it reads.
#pragma once

#include <functional>
#include <string>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "phonelink/http_request.hpp"

namespace quillet {

// Fetches address (any "/" at its end dropped) + "/pdir.htm" and reads the telephone's form into
// form and (unless namesOnly) the entries into grid rows 1..100. A failed fetch returns false and
// changes nothing; a missing entry marker logs "Cannot read " + N and returns false.
bool ReadPhonebook(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                   const std::string& address, bool namesOnly);

// What a write does besides posting, once it has read what the telephone holds.
struct WriteSafety {
    // Given the telephone's directory before anything is sent (to keep it); false: nothing is
    // sent, the write logs "Not saved!" and fails.
    std::function<bool(const PhonebookGrid& held)> beforePost;
    // Given how many entries a write of an empty directory would wipe from the telephone, before
    // beforePost; false, or none given: nothing is sent, the write logs "Not saved!" and fails.
    std::function<bool(int heldEntries)> mayWipe;
    // A telephone that already holds what the post would write gets no post: "unchanged".
    bool onlyChanged = false;
};

enum class WriteResult { Failed, Written, Unchanged };

// Refreshes form from the telephone (names only), posts grid rows 1..100 to the directory form
// and logs the telephone's answer. When the page gives an entry no field name, nothing is posted:
// that is logged, then "Not saved!", and the result is false. A post that fails, answers with an
// empty body or with a status of 300 or above logs "ERROR: " + the answer, then "Not saved!", and
// returns false.
bool WritePhonebook(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                    const std::string& address);
// The same with safety: after the read, an unchanged telephone is left alone when asked, an
// empty directory over entries needs mayWipe's yes, then beforePost gets what the telephone
// holds.
WriteResult WritePhonebook(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                           const std::string& address, const WriteSafety& safety);

// The fetch command: blanks around the address are dropped; an empty address logs
// "FOUT: Toestel IP is niet ingegeven" and returns false; any other is read in full mode.
bool FetchDirectory(const HttpContext& ctx, PhonebookGrid& grid, PhoneForm& form,
                    const std::string& addressText);

// The write command: blanks around the address are dropped; an empty address logs
// "FOUT: Toestel IP is niet ingegeven" and returns false; any other is written to. A
// "user:password@" part of the address is left out of the post's referrer.
bool PushDirectory(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                   const std::string& addressText);
WriteResult PushDirectory(const HttpContext& ctx, const PhonebookGrid& grid, PhoneForm& form,
                          const std::string& addressText, const WriteSafety& safety);

}  // namespace quillet
