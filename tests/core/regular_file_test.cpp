// Loading and saving the phonebook file against what a hostile file system offers: pipes,
// devices, sockets, folders, huge files, read-only and sticky folders, hard links and files of
// other owners.
#include "core/regular_file.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/phonebook_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr uid_t kNobody = 65534;
constexpr std::size_t kMiB = std::size_t{1} << 20;
const std::string kOld = "1;Old one;1\r\n2;Old two;2\r\n";

// Owns a descriptor the test opened.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// What a load or save did: the error text ("" on success) and the lines it logged.
struct Outcome {
    std::string error;
    std::vector<std::string> log;
};

Outcome Load(PhonebookGrid& grid, const std::string& file) {
    Outcome outcome;
    try {
        LoadPhonebookFile(grid, file,
                          [&](const std::string& line) { outcome.log.push_back(line); });
    } catch (const FileError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

Outcome Save(const PhonebookGrid& grid, const std::string& file) {
    Outcome outcome;
    try {
        SavePhonebookFile(grid, file,
                          [&](const std::string& line) { outcome.log.push_back(line); });
    } catch (const FileError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

// A grid whose rows 1..100 all hold "<n>;New <n>;0<n>".
PhonebookGrid NewGrid() {
    PhonebookGrid grid;
    grid.InitLayout();
    for (int r = 1; r <= 100; ++r) {
        grid.SetCell(1, r, "New " + std::to_string(r));
        grid.SetCell(2, r, "0" + std::to_string(r));
    }
    return grid;
}

std::string NewText() {
    std::string text;
    const PhonebookGrid grid = NewGrid();
    for (int r = 1; r <= 100; ++r) text += PhonebookLine(grid, r) + "\r\n";
    return text;
}

bool SameGrid(const PhonebookGrid& a, const PhonebookGrid& b) {
    for (int r = 0; r <= 100; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (a.Cell(c, r) != b.Cell(c, r)) return false;
        }
    }
    return true;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A special file the test made, and what keeps it alive (an open end of a pipe, a bound socket).
struct Special {
    std::string path;
    Fd holder;
};

void MakeFifo(Special& s, const std::string& path, int holderFlags) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    s.path = path;
    if (holderFlags >= 0) s.holder.fd = ::open(path.c_str(), holderFlags | O_NONBLOCK);
}

void MakeSocket(Special& s, const std::string& path) {
    s.holder.fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(s.holder.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(s.holder.fd, 1), 0);
    s.path = path;
}

void MakeSparse(Special& s, const std::string& path, off_t size) {
    Fd fd{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
    ASSERT_GE(fd.fd, 0);
    ASSERT_EQ(::ftruncate(fd.fd, size), 0);
    s.path = path;
}

struct SpecialCase {
    const char* label;
    std::function<void(Special&, const TempDir&)> make;
    std::string cause;  // after "Cannot open file "<path>". " or "Cannot create file ...". "
};

const std::vector<SpecialCase>& LoadCases() {
    static const std::vector<SpecialCase> cases = {
        {"FifoWithoutWriter",
         [](Special& s, const TempDir& d) { MakeFifo(s, d.File("pipe.qlf"), -1); },
         "Not a regular file"},
        {"FifoWithWriterThatNeverCloses",
         [](Special& s, const TempDir& d) {
             MakeFifo(s, d.File("pipe.qlf"), O_RDWR);
             ASSERT_EQ(::write(s.holder.fd, "1;A;1\r\n", 7), 7);
         },
         "Not a regular file"},
        {"SymbolicLinkToFifo",
         [](Special& s, const TempDir& d) {
             Special fifo;
             MakeFifo(fifo, d.File("pipe"), -1);
             fs::create_symlink("pipe", d.File("link.qlf"));
             s.path = d.File("link.qlf");
         },
         "Not a regular file"},
        {"Socket", [](Special& s, const TempDir& d) { MakeSocket(s, d.File("sock.qlf")); },
         "Not a regular file"},
        {"DevZero", [](Special& s, const TempDir&) { s.path = "/dev/zero"; }, "Not a regular file"},
        {"Folder", [](Special& s, const TempDir& d) { s.path = d.path().string(); },
         "Is a directory"},
        {"SparseFileOneByteOver16MiB",
         [](Special& s, const TempDir& d) {
             MakeSparse(s, d.File("huge.qlf"), static_cast<off_t>(16 * kMiB + 1));
         },
         "File too large (over 16 MiB)"},
        {"SparseFileOf2GiB",
         [](Special& s, const TempDir& d) {
             MakeSparse(s, d.File("huge.qlf"), off_t{2048} * static_cast<off_t>(kMiB));
         },
         "File too large (over 16 MiB)"},
    };
    return cases;
}

class LoadRefusedTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(LoadRefusedTest, FailsAtOnceWithThePlainCauseAndLeavesTheGrid) {
    TempDir dir;
    Special special;
    GetParam().make(special, dir);
    PhonebookGrid grid = NewGrid();
    const PhonebookGrid before = grid;

    const Outcome outcome = Load(grid, special.path);

    EXPECT_EQ(outcome.error, "Cannot open file \"" + special.path + "\". " + GetParam().cause);
    EXPECT_TRUE(outcome.log.empty());
    EXPECT_TRUE(SameGrid(grid, before));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRefusedTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.label); });

const std::vector<SpecialCase>& SaveCases() {
    static const std::vector<SpecialCase> cases = {
        {"FifoWithoutReader",
         [](Special& s, const TempDir& d) { MakeFifo(s, d.File("pipe.qlf"), -1); },
         "Not a regular file"},
        {"FifoWithReader",
         [](Special& s, const TempDir& d) { MakeFifo(s, d.File("pipe.qlf"), O_RDONLY); },
         "Not a regular file"},
        {"SymbolicLinkToFifo",
         [](Special& s, const TempDir& d) {
             Special fifo;
             MakeFifo(fifo, d.File("pipe"), -1);
             fs::create_symlink("pipe", d.File("link.qlf"));
             s.path = d.File("link.qlf");
         },
         "Not a regular file"},
        {"Socket", [](Special& s, const TempDir& d) { MakeSocket(s, d.File("sock.qlf")); },
         "Not a regular file"},
        {"DevZero", [](Special& s, const TempDir&) { s.path = "/dev/zero"; }, "Not a regular file"},
        {"Folder", [](Special& s, const TempDir& d) { s.path = d.path().string(); },
         "Is a directory"},
    };
    return cases;
}

class SaveRefusedTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SaveRefusedTest, FailsAtOnceAndLeavesTheSpecialFileAlone) {
    TempDir dir;
    Special special;
    GetParam().make(special, dir);
    const std::vector<std::string> entries = dir.Entries();
    struct stat before {};
    ASSERT_EQ(::stat(special.path.c_str(), &before), 0);

    const Outcome outcome = Save(NewGrid(), special.path);

    EXPECT_EQ(outcome.error, "Cannot create file \"" + special.path + "\". " + GetParam().cause);
    EXPECT_TRUE(outcome.log.empty());
    const struct stat after = StatOf(special.path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir.Entries(), entries);  // no temporary file left behind
    if (S_ISFIFO(before.st_mode) && special.holder.fd >= 0) {
        char byte = 0;
        EXPECT_LE(::read(special.holder.fd, &byte, 1), 0) << "the reader received data";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveRefusedTest, ::testing::ValuesIn(SaveCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RegularFileTest, ReadAcceptsAFileOfExactlyTheLimit) {
    TempDir dir;
    Special sparse;
    MakeSparse(sparse, dir.File("full.qlf"), static_cast<off_t>(16 * kMiB));
    EXPECT_EQ(ReadRegularFile(sparse.path).size(), 16 * kMiB);
}

// Files under /proc claim a size of 0 yet hold text: the read itself must stop at the limit.
TEST(RegularFileTest, ReadStopsOneBytePastTheLimitWhateverTheSizeClaims) {
    ASSERT_EQ(StatOf("/proc/self/status").st_size, 0);
    try {
        (void)ReadRegularFile("/proc/self/status", 64);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot open file \"/proc/self/status\". File too large (over 64 bytes)");
    }
    EXPECT_NE(ReadRegularFile("/proc/self/status").find("Name:"), std::string::npos);
}

TEST(RegularFileTest, SaveOverAFileWithTwoHardLinksRewritesItInPlace) {
    TempDir dir;
    const std::string file = dir.File("pb.qlf");
    const std::string other = dir.File("other-name.qlf");
    WriteFileBytes(file, kOld);
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(file).st_ino;

    const Outcome outcome = Save(NewGrid(), file);

    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.log.size(), 1u);
    EXPECT_EQ(ReadFileBytes(file), NewText());
    EXPECT_EQ(ReadFileBytes(other), NewText());
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"other-name.qlf", "pb.qlf"}));
}

TEST(RegularFileTest, ReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    TempDir dir;
    const std::string file = dir.File("pb.qlf");
    WriteFileBytes(file, kOld);
    ASSERT_EQ(::chown(file.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(file.c_str(), 02640), 0);  // set-group-ID survives the change of owner
    const ino_t inode = StatOf(file).st_ino;

    EXPECT_EQ(Save(NewGrid(), file).error, "");

    const struct stat st = StatOf(file);
    EXPECT_NE(st.st_ino, inode) << "replaced by rename, not rewritten";
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(ReadFileBytes(file), NewText());
}

// ---------------------------------------------------------------------------------------------
// Saves by a user without privileges: a child process drops to nobody and saves there.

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
