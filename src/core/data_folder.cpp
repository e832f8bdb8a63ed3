// SPDX-License-Identifier: GPL-3.0-or-later
// The environment lookup every platform shares; the folder rules are in platform/.
#include "core/data_folder.hpp"

#include <cstdlib>
#include <filesystem>

namespace quillet {

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void CreatePrivateFolders(const std::string& folder, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    const fs::path path = fs::path(folder).lexically_normal();
    fs::path made;
    for (const fs::path& part : path) {
        made /= part;
        if (part.empty() || part == made.root_path() || part == made.root_name() ||
            fs::is_directory(made, error)) {
            continue;
        }
        // Created first, narrowed at once: it is empty until then.
        if (!fs::create_directory(made, error) && error) return;
        fs::permissions(made, fs::perms::owner_all, error);
        if (error) return;
    }
}

}  // namespace quillet
