// SPDX-License-Identifier: GPL-3.0-or-later
// The history's files and folders hold the office's names and numbers: the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/phone_history.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

mode_t Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(PhoneHistoryModes, FoldersAreMadeTheUsersAloneAndVersionsReadOnly) {
    const test::TempDir tmp("quillet-history-modes");
    const mode_t tmpMode = Mode(tmp.File(""));
    const fs::path data = tmp / "data";
    const PhoneHistory history((data / "quillet" / "history").string(), 1);
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(PhonebookGrid::kNameColumn, 1, "Jan");
    const std::string first = history.Keep("10.0.0.5", grid);
    for (const fs::path& folder : {data, data / "quillet", data / "quillet" / "history",
                                   data / "quillet" / "history" / "10.0.0.5"}) {
        EXPECT_EQ(Mode(folder), 0700u) << folder;
    }
    EXPECT_EQ(Mode(first), 0400u);
    EXPECT_EQ(Mode(tmp.File("")), tmpMode) << "a folder that was there is left alone";

    // Read-only versions still make way for newer ones.
    grid.SetCell(PhonebookGrid::kNameColumn, 1, "Piet");
    const std::string second = history.Keep("10.0.0.5", grid);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(Mode(second), 0400u);
}

}  // namespace
}  // namespace quillet
