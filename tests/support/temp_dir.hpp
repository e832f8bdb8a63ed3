// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of its own for a test, and whole-file reads and writes in bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {

// A new, empty folder under the system's temporary folder, removed with everything in it when
// the object goes away.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "quillet");
    // The same inside base (made when missing) rather than the system's temporary folder.
    TempDir(const std::string& prefix, const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The full name of a file in the folder, in the file system's bytes.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of everything in the folder, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

// The whole file ("" when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace quillet::test
