// SPDX-License-Identifier: GPL-3.0-or-later
// Saves by a user without privileges, in folders and over files that allow or refuse parts of
// the replace: a child process drops to user and group nobody and saves there.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_fixture.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
using namespace test::file_fixture;

constexpr uid_t kNobody = 65534;

// Runs fn in a child process as user and group nobody; returns what fn returned, or
// "no privileges to drop" when the process cannot change its user (it is not root).
std::string RunAsNobody(const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string result = "no privileges to drop";
        if (::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
            ::setresuid(kNobody, kNobody, kNobody) == 0) {
            result = fn();
        }
        const ssize_t n = ::write(fds[1], result.data(), result.size());
        ::_exit(n == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return result;
}

struct UnprivilegedCase {
    const char* label;
    mode_t folderMode;
    bool fileExists;
    mode_t fileMode;
    uid_t fileOwner;    // the group is the same number
    std::string error;  // "" when the save succeeds; the path follows "file \"" in the text
    bool sameInode;     // rewritten in place rather than replaced
    uid_t ownerAfter;
};

void PrintTo(const UnprivilegedCase& c, std::ostream* os) { *os << c.label; }

const UnprivilegedCase kUnprivilegedCases[] = {
    {"ReadOnlyFolderWritableFile", 0555, true, 0666, 0, "", true, 0},
    {"ReadOnlyFolderReadOnlyFile", 0555, true, 0444, 0, "Permission denied", true, 0},
    {"WritableFolderReadOnlyFile", 0777, true, 0444, 0, "Permission denied", true, 0},
    {"ReadOnlyFolderNewFile", 0555, false, 0, 0, "Permission denied", false, 0},
    // Another user's file in a sticky folder cannot be renamed over, only rewritten.
    {"StickyFolderOtherUsersFile", 01777, true, 0666, 0, "", true, 0},
    // Replacing another user's file makes it the saver's: giving it away is not allowed.
    {"WritableFolderOtherUsersFile", 0777, true, 0666, 4321, "", false, kNobody},
    {"WritableFolderOwnFile", 0777, true, 0640, kNobody, "", false, kNobody},
};

class UnprivilegedSaveTest : public ::testing::TestWithParam<UnprivilegedCase> {};

TEST_P(UnprivilegedSaveTest, SavesWhereTheFileAllowsItAndNamesTheRealCause) {
    const UnprivilegedCase& c = GetParam();
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    const std::string file = (folder / "pb.qlf").string();
    ino_t inode = 0;
    if (c.fileExists) {
        WriteFileBytes(file, kOld);
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        inode = StatOf(file).st_ino;
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

    const std::string result = RunAsNobody([&] {
        const Outcome outcome = Save(NewGrid(), file);
        return outcome.error.empty() ? "saved, " + std::to_string(outcome.log.size()) + " line"
                                     : outcome.error;
    });
    if (result == "no privileges to drop") GTEST_SKIP() << "the tests do not run as root";

    if (c.error.empty()) {
        EXPECT_EQ(result, "saved, 1 line");
        EXPECT_EQ(ReadFileBytes(file), NewText());
    } else {
        EXPECT_EQ(result, "Cannot create file \"" + file + "\". " + c.error);
        EXPECT_EQ(ReadFileBytes(file), c.fileExists ? kOld : "");
    }
    if (c.fileExists) {
        const struct stat st = StatOf(file);
        EXPECT_EQ(st.st_ino == inode, c.sameInode);
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
    }
    std::vector<std::string> expected;
    if (c.fileExists || c.error.empty()) expected.push_back("pb.qlf");
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path().filename());
    EXPECT_EQ(entries, expected) << "a temporary file was left behind";
    ::chmod(folder.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnprivilegedSaveTest, ::testing::ValuesIn(kUnprivilegedCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quillet
