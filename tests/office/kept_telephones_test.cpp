// SPDX-License-Identifier: GPL-3.0-or-later
// Which telephone a kept folder stands for: the folder a write of that address keeps into.
#include "office/kept_telephones.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/phone_history.hpp"

namespace quillet::office {
namespace {

// Checks how folder names turn into telephone addresses and back, and how the folders under a root
// are listed. The first test passes only names; the second builds a small tree in the temporary
// directory and removes it afterwards.
TEST(KeptTelephonesTest, AFolderNameGivesAnAddressWhoseFolderItIs) {
    const struct {
        std::string folder;
        std::string address;
    } cases[] = {
        {"10.0.0.5", "10.0.0.5"},
        {"127.0.0.1_8080", "127.0.0.1:8080"},
        {"127.0.0.1_1", "127.0.0.1:1"},
        {"127.0.0.1_65535", "127.0.0.1:65535"},
        {"host_123456", "host_123456"},  // six digits: no port
        {"a_b", "a_b"},
        {"_8080", "_8080"},
        {"host_", "host_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressOfKeptFolder(c.folder), c.address) << c.folder;
        EXPECT_EQ(HistoryFolderName(AddressOfKeptFolder(c.folder)), c.folder) << c.folder;
    }
}

TEST(KeptTelephonesTest, ListsFoldersSortedAndNothingForAMissingRoot) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "quillet-kept-telephones";
    // The path is fixed, so leftovers of an aborted run would break the missing-root check.
    fs::remove_all(root);
    EXPECT_TRUE(KeptTelephones(root.string()).empty());
    EXPECT_TRUE(KeptTelephones("").empty());
    fs::create_directories(root / "10.0.0.6");
    fs::create_directories(root / "10.0.0.5_8080");
    // A plain file under the root must not be listed as a telephone.
    std::ofstream(root / "stray-file");
    EXPECT_EQ(KeptTelephones(root.string()),
              (std::vector<std::string>{"10.0.0.5_8080", "10.0.0.6"}));
    fs::remove_all(root);
}

}  // namespace
}  // namespace quillet::office
