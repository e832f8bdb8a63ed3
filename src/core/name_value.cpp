// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/name_value.hpp"

#include "core/text.hpp"

namespace quillet {

// Splits "name=value" lines and looks them up by name, with FindNamedLine relying on LineIsNamed
// for each line. The views returned point into the caller's line and last only as long as its
// text.
std::string_view NameOfLine(std::string_view line) {
    const auto at = line.find('=');
    return at == std::string_view::npos ? std::string_view() : line.substr(0, at);
}

std::string_view ValueOfLine(std::string_view line) {
    const auto at = line.find('=');
    return at == std::string_view::npos ? std::string_view() : line.substr(at + 1);
}

bool LineIsNamed(std::string_view line, std::string_view name) {
    // The "=" is tested apart because NameOfLine gives "" both for a line without one and for
    // "=x".
    return line.find('=') != std::string_view::npos && SameText(NameOfLine(line), name);
}

std::optional<std::size_t> FindNamedLine(const std::vector<std::string>& lines,
                                         std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (LineIsNamed(lines[i], name)) return i;
    }
    return std::nullopt;
}

}  // namespace quillet
