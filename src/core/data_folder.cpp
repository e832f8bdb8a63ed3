// SPDX-License-Identifier: GPL-3.0-or-later
// The environment lookup every platform shares; the folder rules are in platform/.
#include "core/data_folder.hpp"

#include <cstdlib>

namespace quillet {

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace quillet
