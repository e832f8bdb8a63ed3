// SPDX-License-Identifier: GPL-3.0-or-later
// A write that keeps what the telephone held first, in the history folder, as every write from
// either face does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/phone_history.hpp"
#include "office/telephone_run.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::office {

// What a write to address does besides posting: what the telephone holds is kept in history
// first and kept gets the file's name; when it cannot be kept, notKept gets why and nothing is
// sent. With onlyChanged a telephone that holds the directory already is left alone. history
// must outlive the write.
WriteSafety KeepFirst(const PhoneHistory& history, const std::string& address, bool onlyChanged,
                      std::function<void(const std::string& file)> kept,
                      std::function<void(const std::string& why)> notKept);

struct TelephoneWrite {
    TelephoneOutcome outcome;
    bool askedForPassword = false;  // the telephone answered 401 to the credentials it got
    int wouldWipe = 0;              // entries an empty grid would have wiped, when not allowed to
    std::optional<RequestReport> lastRequest;  // how the write's last request ended, if any
};

// Writes grid to the telephone at address with KeepFirst, for one telephone of many: ctx's
// log gets the lines of the write as usual, and a failure's reason is its last line. An empty
// grid is written over a telephone's entries only with allowEmpty (the face has asked).
TelephoneWrite WriteKeepingFirst(HttpContext ctx, const PhonebookGrid& grid,
                                 const std::string& address, const PhoneHistory& history,
                                 bool onlyChanged, bool allowEmpty);

}  // namespace quillet::office
