// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace quillet::test {

namespace fs = std::filesystem;

// Delegates to the constructor below, which makes the folder and keeps its name in path_; the
// destructor removes whatever path_ names.
TempDir::TempDir(const std::string& prefix) : TempDir(prefix, fs::temp_directory_path()) {}

TempDir::TempDir(const std::string& prefix, const fs::path& base) {
    fs::create_directories(base);
    // As mkdtemp does, portably: a new folder with a random name, for the owner only.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Room for the dash, eight hex digits and the terminating null: 10 of the 16 bytes.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%08x", random());
        const fs::path candidate = base / (prefix + suffix);
        std::error_code ec;
        // An existing name gives false without an exception, so the loop tries another one and
        // never adopts a folder it did not make.
        if (fs::create_directory(candidate, ec)) {
            fs::permissions(candidate, fs::perms::owner_all, ec);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder for " + prefix);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form reports failures without throwing, which a destructor must not do.
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that did not open yields the end iterator at once, hence the empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quillet::test
