// SPDX-License-Identifier: GPL-3.0-or-later
// What every platform shares; the folder rules and the environment are in the platform files.
#include "core/data_folder.hpp"

#include <filesystem>

namespace quillet {

void CreatePrivateFolders(const std::string& folder, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    // The name is UTF-8: a std::string would be taken in the ANSI code page on Windows.
    const fs::path path = fs::path(std::u8string(folder.begin(), folder.end())).lexically_normal();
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
