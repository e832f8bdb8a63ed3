// SPDX-License-Identifier: GPL-3.0-or-later
// File faults, end to end through quillet-cli as a child process: a phonebook file that is a pipe,
// a device, a socket, a folder or far too large, and a standard output that is full or closed.
// Each run must end at once with exit status 1 and a line on standard error that says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_support.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

using faults::kAtOnce;

using faults::CliRun;
using faults::StandardOutput;

// Runs quillet-cli with args and the given standard output; kills it after twice kAtOnce.
CliRun RunCli(const std::vector<std::string>& args, const fs::path& dir, StandardOutput output) {
    return faults::RunCli(args, dir, 2 * kAtOnce, output);
}

// A bound AF_UNIX socket at path, closed with the object.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), std::min(path.size(), sizeof addr.sun_path - 1));
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~BoundSocket() { ::close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

std::string UserFile() {
    std::string text;
    for (int n = 1; n <= 100; ++n) {
        text += std::to_string(n) + ";User " + std::to_string(n) + ";" + std::to_string(n) + "\r\n";
    }
    return text;
}

struct Specials {
    TempDir dir;
    std::string fifo = dir.File("pipe.qlf");
    std::string socketPath = dir.File("sock.qlf");
    std::string huge = dir.File("huge.qlf");
    std::string folder = dir.path().string();
    BoundSocket socket{socketPath};

    Specials() {
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        EXPECT_TRUE(socket.bound());
        WriteFileBytes(huge, "");
        fs::resize_file(huge, std::uintmax_t{1} << 31);  // sparse: 2 GiB
    }
};

TEST(FileFaultsTest, LoadOfWhatIsNotASmallRegularFileEndsAtOnceWithTheCause) {
    Specials s;
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {s.fifo, "Not a regular file."},          {s.socketPath, "Not a regular file."},
        {"/dev/zero", "Not a regular file."},     {s.folder, "Is a directory."},
        {s.huge, "File too large (over 16 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunCli({"load", c.file, "print"}, s.dir.path(), StandardOutput::File);
        EXPECT_LT(run.elapsed, kAtOnce);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "quillet-cli: Cannot open file \"" + c.file + "\". " + c.message + "\n");
        EXPECT_EQ(run.out, "");  // the run stopped before print
    }
}

TEST(FileFaultsTest, SaveToWhatIsNotARegularFileEndsAtOnceAndLeavesItAlone) {
    Specials s;
    const std::string user = s.dir.File("user.qlf");
    WriteFileBytes(user, UserFile());
    const std::string loadLine = "100 regels, 100 records geladen uit " + user + "\n";
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {s.fifo, "Not a regular file."},
        {s.socketPath, "Not a regular file."},
        {"/dev/zero", "Not a regular file."},
        {s.folder, "Is a directory."},
    };
    const std::vector<std::string> entries = s.dir.Entries();
    TempDir io;  // the tool's output files, apart from the folder watched for leftovers
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunCli({"load", user, "save", c.file}, io.path(), StandardOutput::File);
        EXPECT_LT(run.elapsed, kAtOnce);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, loadLine + "quillet-cli: Cannot create file \"" + c.file + "\". " +
                               c.message + "\n");
    }
    EXPECT_TRUE(fs::is_fifo(s.fifo));
    EXPECT_TRUE(fs::is_socket(s.socketPath));
    EXPECT_EQ(s.dir.Entries(), entries);
    EXPECT_EQ(ReadFileBytes(user), UserFile());
}

TEST(FileFaultsTest, PrintToAFullOrClosedStandardOutputFailsWithAMessage) {
    TempDir dir;
    const std::string user = dir.File("user.qlf");
    WriteFileBytes(user, UserFile());
    const std::string loadLine = "100 regels, 100 records geladen uit " + user + "\n";
    const struct {
        const char* label;
        StandardOutput output;
        std::string cause;
    } cases[] = {
        {"full", StandardOutput::DevFull, "No space left on device"},
        {"closed", StandardOutput::Closed, "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CliRun run = RunCli({"load", user, "print"}, dir.path(), c.output);
        EXPECT_LT(run.elapsed, kAtOnce);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err,
                  loadLine + "quillet-cli: Cannot write to standard output. " + c.cause + ".\n");
    }
    // The same run to a file that takes it succeeds.
    const CliRun run = RunCli({"load", user, "print"}, dir.path(), StandardOutput::File);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, UserFile());
}

}  // namespace
}  // namespace quillet
