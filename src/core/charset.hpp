// SPDX-License-Identifier: GPL-3.0-or-later
// Text from one character set into another through ICU's converters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// bytes in the set named from, written in the set named to (names as ICU knows them: "UTF-8",
// "windows-1252", "ISO-8859-15", "ANSI_X3.4-1968", ...). A character the target set lacks
// becomes "?". Nothing when ICU does not know either name.
std::optional<std::string> ConvertCharset(std::string_view bytes, std::string_view from,
                                          std::string_view to);

// The two names mean the same set to ICU (aliases such as "utf8" and "UTF-8" included).
bool SameCharset(std::string_view a, std::string_view b);

}  // namespace quillet
