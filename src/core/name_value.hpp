// SPDX-License-Identifier: GPL-3.0-or-later
// Lists of "name=value" lines, as request options and remembered settings items hold them.
// A line's name is the text before its first "=", its value the text after it. A line without
// "=" has neither, and no name lookup finds it. Names compare without regard to ASCII case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The name of the line; "" when it has no "=".
std::string_view NameOfLine(std::string_view line);

// The value of the line; "" when it has no "=".
std::string_view ValueOfLine(std::string_view line);

// Whether the line has a "=" and its name is name.
bool LineIsNamed(std::string_view line, std::string_view name);

// The index of the first line named name, if any.
std::optional<std::size_t> FindNamedLine(const std::vector<std::string>& lines,
                                         std::string_view name);

}  // namespace quillet
