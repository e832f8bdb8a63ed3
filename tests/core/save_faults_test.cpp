// SPDX-License-Identifier: GPL-3.0-or-later
// A save whose write, flush or rename fails: the error reaches the caller and the file that was
// there stays as it was; the new file is created with no wider permissions than the old one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_calls.hpp"
#include "core/regular_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

// Runs WriteRegularFile against the real file system through a FileCalls subclass that can turn
// one chosen call into a failure with a chosen errno. The first test walks through points where a
// save can break and looks at the folder afterwards, for the old bytes and for leftovers. The
// second lets the calls succeed and reads the modes that the same subclass noted as files were
// created. Both give each case its own temporary folder and its own call object, because the write
// count and the recorded modes add up over an object's life.
enum class Failing { Nothing, FirstWrite, SecondWrite, Fsync, Rename };

// The real calls, with one of them failing with err.
class FailingCalls : public FileCalls {
public:
    FailingCalls(Failing failing, int err) : failing_(failing), err_(err) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = FileCalls::Open(path, flags, mode);
        struct stat st {};
        // The mode is taken from the descriptor before the caller gets it back, so permissions
        // that start wide and are narrowed later by a chmod still show.
        if ((flags & O_CREAT) != 0 && fd >= 0 && ::fstat(fd, &st) == 0) {
            createdModes.push_back(st.st_mode & 07777);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        ++writes_;
        // The counter has already been raised, so the first call is number 1. Given the 26 new
        // bytes of the failure test in one call, the first write takes 13 and the rest needs a
        // second call, which SecondWrite then fails.
        if ((failing_ == Failing::FirstWrite && writes_ == 1) ||
            (failing_ == Failing::SecondWrite && writes_ == 2)) {
            return Fail();
        }
        // Short writes, so that a second write happens.
        return FileCalls::Write(fd, data, size > 4 ? size / 2 : size);
    }
    int Fsync(int fd) override {
        return failing_ == Failing::Fsync ? static_cast<int>(Fail()) : FileCalls::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        return failing_ == Failing::Rename ? static_cast<int>(Fail()) : FileCalls::Rename(from, to);
    }

    std::vector<mode_t> createdModes;  // of each file created, right after its creation

private:
    ssize_t Fail() const {
        errno = err_;
        return -1;
    }
    Failing failing_;
    int err_;
    int writes_ = 0;
};

// Sets the process's umask for the lifetime of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(SaveFaults, AFailedWriteFlushOrRenameRaisesAndKeepsTheOldFile) {
    const struct {
        const char* what;
        Failing failing;
        int err;
    } cases[] = {
        {"disk full at once", Failing::FirstWrite, ENOSPC},
        {"disk full part way", Failing::SecondWrite, ENOSPC},
        {"flush fails", Failing::Fsync, EIO},
        {"rename fails", Failing::Rename, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string file = dir.File("telefoon.qlf");
        test::WriteFileBytes(file, "1;Oud;100\r\n");
        FailingCalls calls(c.failing, c.err);
        try {
            WriteRegularFile(file, "1;Nieuw;200\r\n2;Ander;300\r\n", calls);
            // This records a failure without throwing, so the checks below still run.
            ADD_FAILURE() << "the save succeeded";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), "Stream write error");
        }
        EXPECT_EQ(test::ReadFileBytes(file), "1;Oud;100\r\n");
        // A temporary file left behind by the failed save would appear here as a second name.
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"telefoon.qlf"});
    }
}

TEST(SaveFaults, TheNewFileIsNeverWiderThanTheOneItReplaces) {
    // With a usual mask of 022 a request for 0666 would come out as 0644 and hide a mode that is
    // too wide; a mask of 0 shows the mode exactly as requested.
    const ScopedUmask open(0);
    const struct {
        mode_t old;
        mode_t created;
    } cases[] = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {0666, 0666}};
    for (const auto& c : cases) {
        // The trace prints the mode in decimal: 0600 appears as 384.
        SCOPED_TRACE(c.old);
        test::TempDir dir;
        const std::string file = dir.File("geheim.qlf");
        test::WriteFileBytes(file, "oud");
        ASSERT_EQ(::chmod(file.c_str(), c.old), 0);
        FailingCalls calls(Failing::Nothing, 0);
        WriteRegularFile(file, "nieuw", calls);
        EXPECT_EQ(calls.createdModes, std::vector<mode_t>{c.created});
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.old);
        EXPECT_EQ(test::ReadFileBytes(file), "nieuw");
    }
}

}  // namespace
}  // namespace quillet
