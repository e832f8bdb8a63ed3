// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the phonebook file against what a hostile file system offers: pipes,
// devices, sockets, folders, huge files, hard links and files of other owners.
#include "core/regular_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_fixture.hpp"
#include "core/unique_fd.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
using namespace test::file_fixture;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A special file the test made, and what keeps it alive (an open end of a pipe, a bound socket).
struct Special {
    // The name handed to Load or Save. For the symbolic link it is the link, not the pipe behind
    // it.
    std::string path;
    // Stays empty when the case needs nothing kept open; SaveRefusedTest reads from it only when
    // it is set.
    UniqueFd holder;
};

// Negative holderFlags leave the pipe with no open end at all. Otherwise O_NONBLOCK is needed,
// because opening a FIFO for reading alone would wait for a writer that never comes and the test
// would hang.
void MakeFifo(Special& s, const std::string& path, int holderFlags) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    s.path = path;
    if (holderFlags >= 0) s.holder = UniqueFd(::open(path.c_str(), holderFlags | O_NONBLOCK));
}

void MakeSocket(Special& s, const std::string& path) {
    s.holder = UniqueFd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The length must be strictly less than sun_path: addr starts zeroed and the copy leaves out
    // the terminator, so at least one zero byte has to remain after the name.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(s.holder.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(s.holder.get(), 1), 0);
    // Set last: a failed ASSERT returns from this helper only, and the path then stays empty.
    s.path = path;
}

// ftruncate sets the size without writing data, so on a file system with sparse files even the 2
// GiB case takes next to no disk space.
void MakeSparse(Special& s, const std::string& path, off_t size) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    ASSERT_TRUE(fd);
    ASSERT_EQ(::ftruncate(fd.get(), size), 0);
    s.path = path;
}

struct SpecialCase {
    const char* label;
    std::function<void(Special&, const TempDir&)> make;
    std::string cause;  // after "Cannot open file "<path>". " or "Cannot create file ...". "
};

// What load and save both refuse with the same cause.
std::vector<SpecialCase> NeitherLoadNorSave() {
    // The link's target is the relative name "pipe", which is resolved from the link's own folder.
    // The local fifo object may go away at the end of its lambda: it holds no descriptor, and the
    // pipe stays on disk.
    return {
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
}

std::vector<SpecialCase> Joined(std::vector<SpecialCase> cases, std::vector<SpecialCase> more) {
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

const std::vector<SpecialCase>& LoadCases() {
    // Built once, on the first call, and then handed out by reference, so the values outlive the
    // registration of the suite.
    static const std::vector<SpecialCase> cases =
        Joined(NeitherLoadNorSave(),
               {
                   {"FifoWithoutWriter",
                    [](Special& s, const TempDir& d) { MakeFifo(s, d.File("pipe.qlf"), -1); },
                    "Not a regular file"},
                   {"FifoWithWriterThatNeverCloses",
                    [](Special& s, const TempDir& d) {
                        // With O_RDWR the holder itself counts as a writer, so a reader would get
                        // these 7 bytes and then wait for more instead of seeing the end of the
                        // file. The bytes look like a phonebook line, so the refusal cannot come
                        // from bad content.
                        MakeFifo(s, d.File("pipe.qlf"), O_RDWR);
                        ASSERT_EQ(::write(s.holder.get(), "1;A;1\r\n", 7), 7);
                    },
                    "Not a regular file"},
                   {"SparseFileOneByteOver16MiB",
                    [](Special& s, const TempDir& d) {
                        // 16 * 1048576 + 1 = 16777217 bytes, the first size that is refused;
                        // ReadAcceptsAFileOfExactlyTheLimit covers the size just below it.
                        MakeSparse(s, d.File("huge.qlf"), static_cast<off_t>(16 * kMiB + 1));
                    },
                    "File too large (over 16 MiB)"},
                   {"SparseFileOf2GiB",
                    [](Special& s, const TempDir& d) {
                        // 2048 * 1048576 = 2147483648, one more than a signed 32-bit number holds,
                        // so a size squeezed into such a number would turn negative and slip under
                        // the limit.
                        MakeSparse(s, d.File("huge.qlf"), off_t{2048} * static_cast<off_t>(kMiB));
                    },
                    "File too large (over 16 MiB)"},
               });
    return cases;
}

class LoadRefusedTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(LoadRefusedTest, FailsAtOnceWithThePlainCauseAndLeavesTheGrid) {
    TempDir dir;
    Special special;
    GetParam().make(special, dir);
    PhonebookGrid grid = NewGrid();
    // A full copy taken before the load, so that a partly filled or cleared grid shows up as a
    // difference even though the load reported an error.
    const PhonebookGrid before = grid;

    const Outcome outcome = Load(grid, special.path);

    EXPECT_EQ(outcome.error, "Cannot open file \"" + special.path + "\". " + GetParam().cause);
    EXPECT_TRUE(outcome.log.empty());
    EXPECT_TRUE(SameGrid(grid, before));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRefusedTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.label); });

const std::vector<SpecialCase>& SaveCases() {
    static const std::vector<SpecialCase> cases =
        Joined(NeitherLoadNorSave(),
               {
                   {"FifoWithoutReader",
                    [](Special& s, const TempDir& d) { MakeFifo(s, d.File("pipe.qlf"), -1); },
                    "Not a regular file"},
                   {"FifoWithReader",
                    [](Special& s, const TempDir& d) { MakeFifo(s, d.File("pipe.qlf"), O_RDONLY); },
                    "Not a regular file"},
               });
    return cases;
}

class SaveRefusedTest : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SaveRefusedTest, FailsAtOnceAndLeavesTheSpecialFileAlone) {
    TempDir dir;
    Special special;
    GetParam().make(special, dir);
    // Listed after make has run, so the special file belongs to the expected entries and only what
    // Save adds or removes makes a difference.
    const std::vector<std::string> entries = dir.Entries();
    struct stat before {};
    // stat follows a symbolic link, so for the link case the inode and mode recorded here are
    // those of the pipe.
    ASSERT_EQ(::stat(special.path.c_str(), &before), 0);

    const Outcome outcome = Save(NewGrid(), special.path);

    EXPECT_EQ(outcome.error, "Cannot create file \"" + special.path + "\". " + GetParam().cause);
    EXPECT_TRUE(outcome.log.empty());
    const struct stat after = StatOf(special.path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir.Entries(), entries);  // no temporary file left behind
    // Only FifoWithReader gets here, with its non-blocking read end. With no data, read gives 0
    // when there is no writer, or -1 when one is still open; a positive count means that Save
    // wrote into the pipe.
    if (S_ISFIFO(before.st_mode) && special.holder) {
        char byte = 0;
        EXPECT_LE(::read(special.holder.get(), &byte, 1), 0) << "the reader received data";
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
    // The test rests on this: a check of the size alone would let the file through, so only
    // counting the bytes read can raise the error.
    ASSERT_EQ(StatOf("/proc/self/status").st_size, 0);
    try {
        (void)ReadRegularFile("/proc/self/status", 64);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot open file \"/proc/self/status\". File too large (over 64 bytes)");
    }
    // Under the default limit the same file is read in full, so a claimed size of 0 must not be
    // taken for an empty file.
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
    // A replace by rename would leave the second name with the old text and bring its link count
    // down to 1; the same inode and a count of 2 show that both names still share one file.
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
    // Owner and group get different numbers, so a save that mixed them up or used one for both
    // would be noticed.
    ASSERT_EQ(::chown(file.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(file.c_str(), 02640), 0);  // set-group-ID survives the change of owner
    const ino_t inode = StatOf(file).st_ino;

    EXPECT_EQ(Save(NewGrid(), file).error, "");

    const struct stat st = StatOf(file);
    // Without a new inode the checks below would prove nothing, since a file rewritten in place
    // keeps its owner and mode by itself.
    EXPECT_NE(st.st_ino, inode) << "replaced by rename, not rewritten";
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(ReadFileBytes(file), NewText());
}

}  // namespace
}  // namespace quillet
