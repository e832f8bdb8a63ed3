// SPDX-License-Identifier: GPL-3.0-or-later
// A save that is killed (SIGKILL) while it writes must leave the old file byte for byte.
//
// A child process saves a grid of large cells, so that the write takes long enough to be caught
// in the middle; the parent watches the save's new file grow in the folder and kills the child.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::ReadFileBytes;
using test::TempDir;

// A grid whose 100 names are cellBytes long each.
PhonebookGrid LargeGrid(std::size_t cellBytes) {
    PhonebookGrid grid;
    grid.InitLayout();
    for (int n = 1; n <= 100; ++n) {
        grid.SetCell(1, n, std::string(cellBytes, static_cast<char>('a' + n % 26)));
        grid.SetCell(2, n, std::to_string(200 + n));
    }
    return grid;
}

// Size of the save's new file in dir (any entry other than keep), or -1 while there is none.
std::intmax_t NewFileSize(const fs::path& dir, const fs::path& keep) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path() == keep) continue;
        const auto size = fs::file_size(entry.path(), ec);
        return ec ? 0 : static_cast<std::intmax_t>(size);
    }
    return -1;
}

struct KilledSave {
    bool killed = false;  // the child died of SIGKILL
    bool caught = false;  // the kill came while the new file was being written
};

// Saves grid to file in a child and kills it once the new file beside file holds at least
// killAt bytes (0: as soon as it exists), or after delay when killAt is negative.
KilledSave SaveAndKill(const PhonebookGrid& grid, const fs::path& file, std::intmax_t killAt,
                       std::chrono::microseconds delay = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            SavePhonebookFile(grid, file.string(), {});
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    KilledSave result;
    if (pid < 0) return result;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    if (killAt < 0) {
        std::this_thread::sleep_for(delay);
        result.caught = true;
    } else {
        while (Clock::now() < deadline) {
            const std::intmax_t size = NewFileSize(file.parent_path(), file);
            if (size >= killAt) {
                result.caught = true;
                break;
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return result;  // finished first
        }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

TEST(KilledSaveTest, KillWhileWritingLeavesTheOldFileByteIdentical) {
    // About 30 MB of text: long enough to write that the kill lands before the rename.
    const PhonebookGrid grid = LargeGrid(300 * 1024);
    const std::string old = "1;Receptie;200\r\n2;Jan de Vries;201\r\n3;;\r\n";
    struct Point {
        const char* when;
        std::intmax_t killAt;
    };
    for (const Point& point :
         {Point{"as the new file appears", 0}, Point{"a megabyte into the write", 1 << 20},
          Point{"half way through the write", 15 << 20}}) {
        SCOPED_TRACE(point.when);
        TempDir dir;
        const fs::path file = dir.path() / "pb.qlf";
        std::ofstream(file, std::ios::binary) << old;

        // On a loaded machine the watcher may be scheduled out until the save has ended; such
        // a round shows nothing, so it is repeated with the old file written anew.
        KilledSave save;
        for (int attempt = 0; attempt < 5 && !save.caught; ++attempt) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
            save = SaveAndKill(grid, file, point.killAt);
        }
        ASSERT_TRUE(save.caught) << "the save ended before it could be killed, five times";
        ASSERT_TRUE(save.killed);
        EXPECT_EQ(ReadFileBytes(file), old);
    }
}

TEST(KilledSaveTest, KillAtAnyMomentLeavesTheOldFileOrTheWholeNewOne) {
    const PhonebookGrid grid = LargeGrid(8 * 1024);
    TempDir dir;
    const fs::path file = dir.path() / "pb.qlf";
    // What a completed save writes, and how long it takes: the kills are spread over twice that.
    const auto start = Clock::now();
    SavePhonebookFile(grid, file.string(), {});
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    const std::string complete = ReadFileBytes(file);
    const std::string old = "1;Old;1\r\n";
    std::mt19937 random(9);
    std::uniform_int_distribution<long> micros(
        0, std::max(2000L, 2 * static_cast<long>(took.count())));
    // A kill that lands mid-save leaves the save's unfinished new file behind in the folder;
    // without such rounds the test would only show saves that never began or had ended.
    // Twenty rounds at least, and more (up to 200) until one kill has landed mid-save: how the
    // kills fall against the save depends on how busy the machine is.
    int midSave = 0;
    for (int round = 0; round < 200 && (round < 20 || midSave == 0); ++round) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
        const KilledSave save =
            SaveAndKill(grid, file, -1, std::chrono::microseconds(micros(random)));
        const std::string now = ReadFileBytes(file);
        EXPECT_TRUE(now == old || now == complete)
            << "round " << round << ": a file of " << now.size() << " bytes";
        if (save.killed && NewFileSize(dir.path(), file) >= 0) ++midSave;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path() != file) fs::remove(entry.path());
        }
    }
    RecordProperty("kills_mid_save", midSave);
    EXPECT_GT(midSave, 0) << "no kill landed while the save was writing";
}

}  // namespace
}  // namespace quillet
