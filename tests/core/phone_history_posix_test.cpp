// SPDX-License-Identifier: GPL-3.0-or-later
// The history's files and folders hold the office's names and numbers: the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/phone_history.hpp"
#include "core/regular_file.hpp"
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

// A symbolic link in a telephone's folder, named as a version, is no version: it is not listed,
// not numbered, not loaded, and pruning changes neither it nor the file it points at.
TEST(PhoneHistoryLinks, ALinkIsNeverFollowedListedOrPruned) {
    const test::TempDir tmp("quillet-history-links");
    const fs::path outside = tmp / "outside.qlf";
    test::WriteFileBytes(outside, "1;Buiten;1\r\n");
    fs::permissions(outside, fs::perms(0644), fs::perm_options::replace);
    const fs::path folder = tmp / "history" / "10.0.0.5";
    fs::create_directories(folder);
    fs::permissions(tmp / "history", fs::perms(0700), fs::perm_options::replace);
    fs::permissions(folder, fs::perms(0700), fs::perm_options::replace);
    const fs::path link = folder / "000099_2026-12-14T12-00-00.000Z.qlf";
    fs::create_symlink(outside, link);

    const PhoneHistory history((tmp / "history").string(), 1);
    EXPECT_TRUE(history.List("10.0.0.5").empty());
    PhonebookGrid grid;
    grid.InitLayout();
    std::string made;
    for (const char* name : {"Jan", "Piet", "Kees"}) {
        grid.SetCell(PhonebookGrid::kNameColumn, 1, name);
        made = history.Keep("10.0.0.5", grid);
    }
    EXPECT_EQ(fs::path(made).filename().string().substr(0, 7), "000003_")
        << "the link has no number";
    const std::vector<KeptVersion> versions = history.List("10.0.0.5");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].file, made);
    EXPECT_THROW(history.Load("10.0.0.5", 2, grid), FileError);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Mode(outside), 0644u);
    EXPECT_EQ(test::ReadFileBytes(outside), "1;Buiten;1\r\n");
}

}  // namespace
}  // namespace quillet
