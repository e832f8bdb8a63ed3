// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phonebook_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Tests loading and saving the phonebook grid against real files in a temporary folder. Loads
// start from a grid filled with old entries, so a row a load should leave alone shows up if it
// changes. The grid is compared row by row, the file byte for byte, and the log through a sink
// that collects its lines in memory. Save tests also look at the folder's entries to catch
// leftover temporary files, and one group runs the save in a child process so that a write can be
// made to fail without limiting the test program itself.
struct LogLines {
    std::vector<std::string> lines;
    // The returned function holds a pointer to this object, so the object has to outlive the load
    // or save it is passed to and must not be moved or copied in between.
    LogSink Sink() {
        return [this](const std::string& text) { lines.push_back(text); };
    }
};

using Cells = std::array<std::string, 3>;

// Reads columns 0, 1 and 2 (entry, name, number) into an array, so one comparison covers the whole
// row and a failure prints the three cells together.
Cells RowOf(const PhonebookGrid& grid, int row) {
    return {grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row)};
}

// A grid whose rows 1..100 all hold "<n>;Old <n>;0<n>".
PhonebookGrid FullGrid() {
    // Column 0 is not set in the loop: InitLayout already puts the row number there, so row 7
    // reads "7", "Old 7", "07".
    PhonebookGrid grid;
    grid.InitLayout();
    for (int r = 1; r <= 100; ++r) {
        grid.SetCell(1, r, "Old " + std::to_string(r));
        grid.SetCell(2, r, "0" + std::to_string(r));
    }
    return grid;
}

// One input file and what loading it over FullGrid must give. The member file holds the bytes of
// the file, not its path.
struct LineCase {
    const char* label;
    std::string file;
    std::vector<Cells> rows;  // expected rows 1..k; rows below keep their old cells
    int lines;
    // Lines whose name field is not empty; a single blank counts as a name, a number alone does
    // not.
    int records;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Failures then show the label rather than a dump of the structure.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class LoadLinesTest : public ::testing::TestWithParam<LineCase> {};

// Loads the case over a full grid and splits the check in two: the rows the file has lines for
// must hold the expected cells, the rows below must equal the copy taken before the load.
TEST_P(LoadLinesTest, FillsRowsFromLinesAndLogsTheCounts) {
    const LineCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("pb.qlf");
    WriteFileBytes(file, c.file);
    PhonebookGrid grid = FullGrid();
    const PhonebookGrid before = grid;
    LogLines log;

    const PhonebookFileCounts counts = LoadPhonebookFile(grid, file, log.Sink());

    EXPECT_EQ(counts.lines, static_cast<std::size_t>(c.lines));
    EXPECT_EQ(counts.records, static_cast<std::size_t>(c.records));
    for (size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(RowOf(grid, static_cast<int>(i) + 1), c.rows[i]) << "row " << i + 1;
    }
    // Starts at the first row the file has no line for. With an empty file that is row 1, so the
    // whole grid is compared with its old state.
    for (int r = static_cast<int>(c.rows.size()) + 1; r <= 100; ++r) {
        EXPECT_EQ(RowOf(grid, r), RowOf(before, r)) << "row " << r;
    }
    // Row 0 holds the column headings; file lines start at row 1 and must not shift into it.
    EXPECT_EQ(RowOf(grid, 0), RowOf(before, 0));
    EXPECT_EQ(log.lines,
              std::vector<std::string>{std::to_string(c.lines) + " regels, " +
                                       std::to_string(c.records) + " records geladen uit " + file});
}

const LineCase kLineCases[] = {
    {"Plain", "3;Receptie;200\r\n", {{"3", "Receptie", "200"}}, 1, 1},
    {"TextAfterThirdSeparatorIgnored",
     "3;Receptie;200;extra\r\n",
     {{"3", "Receptie", "200"}},
     1,
     1},
    {"EmptyName", "3;;200\r\n", {{"3", "", "200"}}, 1, 0},
    {"OneSeparator", "3;200\r\n", {{"3", "", "200"}}, 1, 0},
    {"NoSeparator", "Receptie\r\n", {{"", "", "Receptie"}}, 1, 0},
    {"EmptyLineEmptiesAllThreeCells", "\r\n", {{"", "", ""}}, 1, 0},
    {"OnlyName", ";Receptie;\r\n", {{"", "Receptie", ""}}, 1, 1},
    {"BlankNameIsARecord", "3; ;200\r\n", {{"3", " ", "200"}}, 1, 1},
    {"SemicolonInName", "1;Van;Dam;0612\r\n", {{"1", "Van", "Dam"}}, 1, 1},
    {"LoneCR", "1;A;11\r2;B;22\r", {{"1", "A", "11"}, {"2", "B", "22"}}, 2, 2},
    {"LoneLF", "1;A;11\n2;B;22\n", {{"1", "A", "11"}, {"2", "B", "22"}}, 2, 2},
    {"MixedLineEnds",
     "1;A;11\n\r2;B;22\r\n\r\n4;D;44",
     {{"1", "A", "11"}, {"", "", ""}, {"2", "B", "22"}, {"", "", ""}, {"4", "D", "44"}},
     5,
     3},
    {"LastLineWithoutLineEnd", "1;A;11\r\n2;B;22", {{"1", "A", "11"}, {"2", "B", "22"}}, 2, 2},
    // An editor's UTF-8 mark: not part of entry 1.
    {"ByteOrderMarkIsDropped",
     "\xEF\xBB\xBF"
     "1;A;11\r\n",
     {{"1", "A", "11"}},
     1,
     1},
    {"Windows1252BytesKept",
     "1;Ren\xE9 \x80\xFF;+31\xA0\r\n",
     {{"1", "Ren\xE9 \x80\xFF", "+31\xA0"}},
     1,
     1},
    {"FirstFieldIsTakenAsItStands", "x7;A;11\r\n", {{"x7", "A", "11"}}, 1, 1},
    {"EmptyFileChangesNothing", "", {}, 0, 0},
};

// The label becomes part of the test's name, so each must be unique and hold just letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lines, LoadLinesTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PhonebookFileTest, SaveWritesHundredCrLfLinesAndLoadGivesThemBack) {
    TempDir dir;
    const std::string file = dir.File("pb.qlf");
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(1, 1, "Ren\xE9 M\xFCller");
    grid.SetCell(2, 1, "0612");
    grid.SetCell(2, 2, "200");  // a number without a name is no record
    grid.SetCell(1, 3, " ");    // a name of blanks is one
    grid.SetCell(0, 4, "x4");   // column 0 is written as it stands
    grid.SetCell(1, 99, "\x80uro \xC5");
    grid.SetCell(1, 100, "Entry 100");
    grid.SetCell(2, 100, "100");
    LogLines log;

    const PhonebookFileCounts counts = SavePhonebookFile(grid, file, log.Sink());

    EXPECT_EQ(counts.lines, 100u);
    // Rows 1, 3, 99 and 100 have a name; row 2 has just a number and row 4 just its changed entry
    // cell.
    EXPECT_EQ(counts.records, 4u);
    std::string expected;
    for (int r = 1; r <= 100; ++r) expected += PhonebookLine(grid, r) + "\r\n";
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_TRUE(
        expected.starts_with("1;Ren\xE9 M\xFCller;0612\r\n2;;200\r\n3; ;\r\nx4;;\r\n5;;\r\n"));
    EXPECT_TRUE(expected.ends_with("\r\n99;\x80uro \xC5;\r\n100;Entry 100;100\r\n"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"100 regels, 4 records geschreven naar " + file});
    // A temporary file left by the save would show up here.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pb.qlf"});

    // InitLayout is not called: the hundred lines have to supply all three cells of every row,
    // among them the "x4" in column 0.
    PhonebookGrid loaded;
    LoadPhonebookFile(loaded, file, log.Sink());
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(RowOf(loaded, r), RowOf(grid, r)) << "row " << r;
    EXPECT_EQ(log.lines.back(), "100 regels, 4 records geladen uit " + file);
}

TEST(PhonebookFileTest, EmptyGridSavesHundredLinesAndNoRecords) {
    TempDir dir;
    const std::string file = dir.File("empty.qlf");
    PhonebookGrid grid;
    grid.InitLayout();
    LogLines log;
    SavePhonebookFile(grid, file, log.Sink());
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), "1;;\r\n2;;\r\n3;;\r\n");
    // 400 bytes for two separators and CR LF on each line, plus 9 + 180 + 3 digits for the numbers
    // 1 to 100: 592 bytes.
    EXPECT_EQ(ReadFileBytes(file).size(), 100u * 4 + 9 + 90 * 2 + 3);  // separators, CR LF, digits
    EXPECT_EQ(log.lines, std::vector<std::string>{"100 regels, 0 records geschreven naar " + file});
}

TEST(PhonebookFileTest, TenLineFileChangesOnlyRowsOneToTen) {
    TempDir dir;
    const std::string file = dir.File("ten.qlf");
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += std::to_string(i) + ";New " + std::to_string(i) + ";9\r\n";
    WriteFileBytes(file, text);
    PhonebookGrid grid = FullGrid();
    LogLines log;

    LoadPhonebookFile(grid, file, log.Sink());

    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(RowOf(grid, r), (Cells{std::to_string(r), "New " + std::to_string(r), "9"}));
    }
    for (int r = 11; r <= 100; ++r) {
        EXPECT_EQ(RowOf(grid, r),
                  (Cells{std::to_string(r), "Old " + std::to_string(r), "0" + std::to_string(r)}));
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{"10 regels, 10 records geladen uit " + file});
}

// The counts describe the file, not the grid: 120 lines are reported although 100 are kept, and a
// save afterwards reports 100.
TEST(PhonebookFileTest, LinesPastTheHundredthAreCountedButNotKept) {
    TempDir dir;
    const std::string file = dir.File("long.qlf");
    std::string text;
    for (int i = 1; i <= 120; ++i) {
        text += std::to_string(i) + ";Name " + std::to_string(i) + ";" + std::to_string(i) + "\n";
    }
    WriteFileBytes(file, text);
    PhonebookGrid grid;
    grid.InitLayout();
    LogLines log;

    LoadPhonebookFile(grid, file, log.Sink());

    EXPECT_EQ(RowOf(grid, 100), (Cells{"100", "Name 100", "100"}));
    // The surplus lines must not wrap round into the heading row either.
    EXPECT_EQ(RowOf(grid, 0), (Cells{"", "Naam", "Nummer"}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"120 regels, 120 records geladen uit " + file});

    const std::string saved = dir.File("saved.qlf");
    SavePhonebookFile(grid, saved, log.Sink());
    const std::string savedText = ReadFileBytes(saved);
    EXPECT_EQ(savedText.find("Name 101"), std::string::npos);
    EXPECT_EQ(log.lines.back(), "100 regels, 100 records geschreven naar " + saved);
}

// A failed load or save raises the error text, logs nothing and leaves grid and files alone.
TEST(PhonebookFileTest, ErrorsNameTheFullPathAndTheCause) {
    TempDir dir;
    const std::string plain = dir.File("plain.qlf");
    WriteFileBytes(plain, "1;Kept;1\r\n");
    const std::string loop = dir.File("loop.qlf");
    // The link points to itself, so resolving it fails with ELOOP.
    fs::create_symlink("loop.qlf", loop);
    const std::string dangling = dir.File("dangling.qlf");
    // The folder of the link's target does not exist, so a save through the link cannot create the
    // file there.
    fs::create_symlink(dir.File("missing/target.qlf"), dangling);
    // The process id keeps the name from matching a folder that happens to exist in the current
    // directory.
    const std::string relative = "quillet-no-such-folder-" + std::to_string(::getpid()) + "/pb.qlf";
    // A relative name is reported as a full path, built from the current directory.
    const std::string relativeFull = (fs::current_path() / relative).string();

    const struct {
        bool save;
        std::string name;
        std::string error;
    } cases[] = {
        {true, dir.File("missing/pb.qlf"),
         "Cannot create file \"" + dir.File("missing/pb.qlf") + "\". No such file or directory"},
        {true, relative, "Cannot create file \"" + relativeFull + "\". No such file or directory"},
        {true, dir.path().string(),
         "Cannot create file \"" + dir.path().string() + "\". Is a directory"},
        {true, plain + "/pb.qlf", "Cannot create file \"" + plain + "/pb.qlf\". Not a directory"},
        {true, loop, "Cannot create file \"" + loop + "\". Too many levels of symbolic links"},
        {true, dangling, "Cannot create file \"" + dangling + "\". No such file or directory"},
        {false, dir.File("missing.qlf"),
         "Cannot open file \"" + dir.File("missing.qlf") + "\". No such file or directory"},
        {false, relative, "Cannot open file \"" + relativeFull + "\". No such file or directory"},
        {false, dir.path().string(),
         "Cannot open file \"" + dir.path().string() + "\". Is a directory"},
        {false, loop, "Cannot open file \"" + loop + "\". Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        PhonebookGrid grid = FullGrid();
        const PhonebookGrid before = grid;
        LogLines log;
        try {
            if (c.save) {
                SavePhonebookFile(grid, c.name, log.Sink());
            } else {
                LoadPhonebookFile(grid, c.name, log.Sink());
            }
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_TRUE(log.lines.empty()) << c.name;
        // Row 0 is included, so the headings are covered too. ASSERT stops at the first difference
        // instead of reporting up to 101 rows for each case.
        for (int r = 0; r <= 100; ++r) ASSERT_EQ(RowOf(grid, r), RowOf(before, r)) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(plain), "1;Kept;1\r\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"dangling.qlf", "loop.qlf", "plain.qlf"}));
}

// Runs a save in a child process whose file size limit makes the write fail with EFBIG, and
// returns the error text the save raised there, or "logged" when it succeeded.
std::string SaveWithFileSizeLimit(const PhonebookGrid& grid, const std::string& file,
                                  rlim_t limit) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // Lowering the hard limit cannot be undone by an ordinary process, one reason this runs in
        // a child. SIGXFSZ is ignored first, because its default action would kill the child
        // before the write could return an error.
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        std::string result;
        bool logged = false;
        try {
            SavePhonebookFile(grid, file, [&](const std::string&) { logged = true; });
        } catch (const FileError& e) {
            result = e.what();
        }
        // Keeps a save that logged success and then raised an error apart from a clean failure, so
        // the comparison with the plain error text fails.
        if (logged) result += result.empty() ? "logged" : " (and logged)";
        // The file size limit does not apply to a pipe, so the result still gets through. Leaving
        // with _exit skips the destructors and exit handlers copied from the parent; the temporary
        // folder remains the parent's to remove.
        const ssize_t n = ::write(fds[1], result.data(), result.size());
        ::_exit(n == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[256];
    ssize_t n;
    // Reads until end of file, which comes once the child's end is closed; the parent had to close
    // its own copy of the write end first, or this would wait forever. Reading before waitpid also
    // keeps a child with a long text from blocking on a full pipe.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return result;
}

TEST(PhonebookFileTest, FailedWriteLeavesTheOldFileAsItWasAndNoTemporaryFile) {
    TempDir dir;
    const std::string file = dir.File("pb.qlf");
    const std::string old = "1;Old one;1\r\n2;Old two;2\r\n";
    WriteFileBytes(file, old);
    const PhonebookGrid grid = FullGrid();  // well over 64 bytes of text

    // The first nine lines of this grid take 12 bytes each, so 64 bytes run out inside the sixth
    // line. The old file must still have its 26 bytes, not a part of the new text.
    EXPECT_EQ(SaveWithFileSizeLimit(grid, file, 64), "Stream write error");
    EXPECT_EQ(ReadFileBytes(file), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pb.qlf"});

    // A new file that cannot be written is not left behind half-written either.
    EXPECT_EQ(SaveWithFileSizeLimit(grid, dir.File("new.qlf"), 64), "Stream write error");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pb.qlf"});

    // The same child without the limit saves: the failure above came from the limit.
    EXPECT_EQ(SaveWithFileSizeLimit(grid, file, RLIM_INFINITY), "logged");
    EXPECT_EQ(ReadFileBytes(file).substr(0, 13), "1;Old 1;01\r\n2");
}

// The mask is fixed at 022 for the two saves, so a new file gets 0666 without those bits, 0644,
// whatever the environment's mask. The mask belongs to the whole process and is put back before
// the first ASSERT can leave the test.
TEST(PhonebookFileTest, SaveKeepsTheOldFilesModeAndGivesANewFileTheDefaultMode) {
    TempDir dir;
    const PhonebookGrid grid = FullGrid();
    LogLines log;
    const mode_t oldMask = ::umask(022);
    const std::string existing = dir.File("existing.qlf");
    WriteFileBytes(existing, "old");
    // 0640 differs from the 0644 a new file would get, so a save that replaced the file without
    // carrying its mode over would be noticed.
    fs::permissions(existing, static_cast<fs::perms>(0640));
    const std::string fresh = dir.File("fresh.qlf");

    SavePhonebookFile(grid, existing, log.Sink());
    SavePhonebookFile(grid, fresh, log.Sink());
    ::umask(oldMask);

    struct stat st {};
    ASSERT_EQ(::stat(existing.c_str(), &st), 0);
    // Masks off the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadFileBytes(existing), ReadFileBytes(fresh));
}

TEST(PhonebookFileTest, SaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.File("real/pb.qlf");
    WriteFileBytes(target, "old");
    const std::string link = dir.File("link.qlf");
    // The target is relative to the folder of the link, not to the current directory, so the save
    // has to resolve it from there.
    fs::create_symlink("real/pb.qlf", link);
    const PhonebookGrid grid = FullGrid();
    LogLines log;

    SavePhonebookFile(grid, link, log.Sink());

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/pb.qlf");
    EXPECT_EQ(ReadFileBytes(target).substr(0, 12), "1;Old 1;01\r\n");
    // Nothing but the link and the folder: no temporary file stays beside the link.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.qlf", "real"}));
    EXPECT_EQ(fs::directory_iterator(dir.path() / "real")->path().filename(), "pb.qlf");
    // The log names the path the caller gave, not the file the link leads to.
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"100 regels, 100 records geschreven naar " + link});
}

}  // namespace
}  // namespace quillet
