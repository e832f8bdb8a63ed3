// SPDX-License-Identifier: GPL-3.0-or-later
// A write that keeps what the telephone held first, in the history folder, as every write from
// either face does.
#pragma once

#include <functional>
#include <string>

#include "core/phone_history.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::office {

// What a write to address does besides posting: what the telephone holds is kept in history
// first and kept gets the file's name; when it cannot be kept, notKept gets why and nothing is
// sent. With onlyChanged a telephone that holds the directory already is left alone. history
// must outlive the write.
WriteSafety KeepFirst(const PhoneHistory& history, const std::string& address, bool onlyChanged,
                      std::function<void(const std::string& file)> kept,
                      std::function<void(const std::string& why)> notKept);

}  // namespace quillet::office
