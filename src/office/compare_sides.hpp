// SPDX-License-Identifier: GPL-3.0-or-later
// The sides a comparison of directories reads: a phonebook file, a kept version or a telephone.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/phone_history.hpp"
#include "core/phonebook_grid.hpp"
#include "phonelink/http_request.hpp"

namespace quillet::office {

// "ADDRESS#N": the address and the version, when the text ends in "#" and a number.
std::optional<std::pair<std::string, int>> KeptVersionName(const std::string& text);

// A name ending in ".qlf", in any case.
bool IsPhonebookFileName(const std::string& text);

// Reads one side into grid: a .qlf file, a kept version "ADDRESS#N" or a telephone's directory.
// False when the telephone could not be read; a file that cannot be read raises FileError.
bool ReadSide(const HttpContext& ctx, const PhoneHistory& history, const std::string& side,
              PhonebookGrid& grid);

}  // namespace quillet::office
