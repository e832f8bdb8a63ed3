// SPDX-License-Identifier: GPL-3.0-or-later
// The character set of a phonebook file: Quillet's own Windows-1252 files come back byte for
// byte, an editor's UTF-8 or UTF-16 file is read as such, and a NUL byte never ends the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cp1252.hpp"
#include "core/phone_history.hpp"
#include "core/phonebook_charset.hpp"
#include "core/phonebook_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFileBytes;

// The bytes Quillet writes for a directory whose entry 1 holds name and "201".
std::string OwnFile(const std::string& name) {
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(PhonebookGrid::kNameColumn, 1, name);
    grid.SetCell(PhonebookGrid::kNumberColumn, 1, "201");
    return PhonebookFileText(grid);
}

// Loads bytes from file and gives the bytes a save of what loaded writes.
std::string LoadAndSave(const std::string& file, const std::string& bytes,
                        PhonebookFileCounts& counts) {
    WriteFileBytes(file, bytes);
    PhonebookGrid grid;
    grid.InitLayout();
    counts = LoadPhonebookFile(grid, file);
    return PhonebookFileText(grid);
}

PhonebookGrid Loaded(const std::string& file, const std::string& bytes,
                     PhonebookFileCounts& counts) {
    WriteFileBytes(file, bytes);
    PhonebookGrid grid;
    grid.InitLayout();
    counts = LoadPhonebookFile(grid, file);
    return grid;
}

// Windows-1252 names whose bytes happen to be valid UTF-8 read as Quillet wrote them.
TEST(PhonebookFileCharset, OwnFilesComeBackByteForByte) {
    const TempDir dir;
    for (const std::string name : {
             "JOS\xC9\x92S",          // JOSÉ’S, as UTF-8 "ɒ"
             "REN\xC9\x96",           // RENÉ–
             "\xC9\x80 5",            // É€
             "M\xDC\xA0Z",            // Ü and a no-break space: Syriac
             "\xD6\x92",              // Ö’: a Hebrew accent
             "\xC8\x99",              // È™: Romanian "ș", but no mark of UTF-8 read wrongly
             "Caf\xE9",               // invalid UTF-8
             "\xE9\x80\x99",          // é€™: a Chinese character, no mark
             "\xC3\xA9\xE2\x86\x92",  // Ã©â†’: "é→", and "→" is no letter
             "Zo\xC3\xAB\xFF",        // Ã« and a byte that is not UTF-8
         }) {
        SCOPED_TRACE(Cp1252ToUtf8(name));
        PhonebookFileCounts counts;
        EXPECT_EQ(LoadAndSave(dir.File("own.qlf"), OwnFile(name), counts), OwnFile(name));
        EXPECT_FALSE(counts.fromUtf8);
    }
}

// Every pair of bytes 0x80-0xFF after a letter: a file holding it comes back as it was, unless
// the pair is itself the UTF-8 of a letter showing the marks of UTF-8 read wrongly ("Ã©" for
// "é"), which is what an editor's UTF-8 file looks like. The bytes are read as a load reads
// them once the file is read (65,536 files take minutes under Wine), and of the marks only the
// first and last of each lead byte (each costs ICU's transliterator a few milliseconds).
TEST(PhonebookFileCharset, EveryPairAfterALetterComesBackUnlessItIsAMark) {
    const std::string marks =
        "\xC2\xC3\xC4\xC5\xCE\xCF\xD0\xD1\xD7\xD8\xD9";  // Â Ã Ä Å Î Ï Ð Ñ × Ø Ù
    for (const char letter : {'a', 'Z', '\xC9', '\xE9'}) {
        int marked = 0;
        for (int first = 0x80; first <= 0xFF; ++first) {
            for (int second = 0x80; second <= 0xFF; ++second) {
                const std::string name = {letter, static_cast<char>(first),
                                          static_cast<char>(second)};
                // Entry 1's line as Quillet writes it: the empty lines after it are ASCII,
                // which changes nothing in how the file is read.
                const std::string own = "1;" + name + ";201\r\n";
                if (IsUtf8OfNames(own)) {
                    ++marked;
                    EXPECT_NE(marks.find(static_cast<char>(first)), std::string::npos)
                        << Cp1252ToUtf8(name);
                    EXPECT_LE(second, 0xBF);
                    if (second != 0x80 && second != 0xBF) continue;
                }
                PhonebookGrid grid;
                const PhonebookFileCounts counts = ReadPhonebookText(grid, own, "pair.qlf");
                EXPECT_EQ(PhonebookLine(grid, 1) + "\r\n" == own, !counts.fromUtf8)
                    << Cp1252ToUtf8(name);
                EXPECT_EQ(counts.fromUtf8, IsUtf8OfNames(own)) << Cp1252ToUtf8(name);
            }
        }
        // After an accented letter no pair completes a mark; after an ASCII one, 460 of the
        // 16384 do: "Â" and a no-break space, "Ã" and 62 bytes (À to ÿ), "Ä" and "Å" and any
        // (Latin Extended-A), "Î" and "Ï" and 72 (Greek), "Ð" and "Ñ" and any (Cyrillic), "×"
        // and 27 (Hebrew), "Ø" and 31 and "Ù" and 11 (Arabic).
        EXPECT_EQ(marked, static_cast<unsigned char>(letter) >= 0x80 ? 0 : 460) << letter;
    }
    // And through a file.
    const TempDir dir;
    PhonebookFileCounts counts;
    EXPECT_EQ(LoadAndSave(dir.File("mark.qlf"), OwnFile("Ren\xC3\xA9"), counts),
              OwnFile("Ren\xE9"));
    EXPECT_TRUE(counts.fromUtf8);
    EXPECT_EQ(LoadAndSave(dir.File("own.qlf"), OwnFile("JOS\xC9\x92S"), counts),
              OwnFile("JOS\xC9\x92S"));
}

// An editor's UTF-8 file without a byte-order mark is found by its marks and its letters.
TEST(PhonebookFileCharset, AnEditorsUtf8FileWithoutAMarkIsReadAsUtf8) {
    const TempDir dir;
    const struct {
        const char* what;
        std::string name;
        std::string cell;
        bool fromUtf8;
    } cases[] = {
        {"Latin", "Zo\xC3\xAB M\xC3\xBCller", "Zo\xEB M\xFCller", true},
        {"apostrophe",
         "O\xE2\x80\x99"
         "Brien",
         "O\x92"
         "Brien",
         true},
        {"euro and dash", "A \xE2\x82\xAC \xE2\x80\x93 B", "A \x80 \x96 B", true},
        {"Cyrillic", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "Ivan", true},
        {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA",
         "L\xF3"
         "dz",
         true},
        {"Greek and Latin", "\xCE\x91\xCE\xBD\xCE\xBD\xCE\xB1 \xC3\xA9", "Anna \xE9", true},
        {"a mark and a Chinese name", "\xC3\xA9 \xE5\xBC\xA0", "", true},
        // Hebrew and Arabic begin with marks ("×", "Ø", "Ù") that no pair after a letter gives.
        {"Hebrew only", "\xD7\xA9\xD7\xA8\xD7\x94", "", true},
        {"Arabic only", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", "", true},
        // Without a mark of UTF-8 read wrongly, Windows-1252 it stays: a byte-order mark helps.
        {"Chinese only", "\xE5\xBC\xA0", "\xE5\xBC\xA0", false},
        {"Thai only", "\xE0\xB8\xAA\xE0\xB8\xA1", "\xE0\xB8\xAA\xE0\xB8\xA1", false},
        {"Armenian's rarer letters", "\xD4\xB1", "\xD4\xB1", false},
        {"a symbol", "\xC3\xA9 \xE2\x98\x8E", "\xC3\xA9 \xE2\x98\x8E", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhonebookFileCounts counts;
        const PhonebookGrid grid =
            Loaded(dir.File("editor.qlf"), "1;" + c.name + ";201\r\n", counts);
        if (!c.cell.empty()) {
            EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 1), c.cell);
        }
        EXPECT_EQ(counts.fromUtf8, c.fromUtf8);
    }
}

// What the code page makes of a full-width ";" or a line separator in UTF-8 or UTF-16 text stays
// inside its field: a save and a load give the same entries back (the fuzz target found a
// full-width ";" in a UTF-16 file's number shifting the fields of the saved file).
TEST(PhonebookFileCharset, ConvertedTextNeverEndsAFieldOfTheSavedFile) {
    const TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8, full-width semicolons",
         "\xEF\xBB\xBF"
         "1;A\xEF\xBC\x9B"
         "B;20\xEF\xBC\x9B"
         "1\r\n"},
        {"UTF-8, a line and a paragraph separator",
         "\xEF\xBB\xBF"
         "1;A\xE2\x80\xA8"
         "B;20\xE2\x80\xA9"
         "1\r\n"},
        {"UTF-16, a full-width semicolon", std::string("\xFF\xFE"
                                                       "1\0;\0A\0\x1B\xFF"
                                                       "B\0;\0"
                                                       "2\0\r\0\n\0",
                                                       20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhonebookFileCounts counts;
        const std::string saved = LoadAndSave(dir.File("in.qlf"), c.bytes, counts);
        EXPECT_EQ(LoadAndSave(dir.File("again.qlf"), saved, counts), saved);
        const PhonebookGrid grid = Loaded(dir.File("in.qlf"), c.bytes, counts);
        for (int col : {PhonebookGrid::kNameColumn, PhonebookGrid::kNumberColumn}) {
            EXPECT_EQ(grid.Cell(col, 1).find_first_of(";\r\n"), std::string::npos)
                << grid.Cell(col, 1);
        }
    }
}

// A byte-order mark makes the file UTF-8 whatever it holds: a stray byte becomes "?".
TEST(PhonebookFileCharset, AUtf8MarkMakesUtf8EvenWithAStrayByte) {
    const TempDir dir;
    PhonebookFileCounts counts;
    const PhonebookGrid grid = Loaded(dir.File("bom.qlf"),
                                      "\xEF\xBB\xBF"
                                      "1;Zo\xC3\xAB\xE9;201\r\n2;\xFFX\xC3;202\r\n",
                                      counts);
    EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 1), "Zo\xEB?");
    EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 2), "?X?");
    EXPECT_TRUE(counts.fromUtf8);
    EXPECT_EQ(counts.replacedBytes, 3u);
    EXPECT_EQ(counts.records, 2u);
    Loaded(dir.File("bom.qlf"),
           "\xEF\xBB\xBF"
           "1;Zo\xC3\xAB;201\r\n",
           counts);
    EXPECT_EQ(counts.replacedBytes, 0u);
}

std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Notepad's "Unicode": UTF-16 with its byte-order mark, read as contacts files are.
TEST(PhonebookFileCharset, Utf16WithItsMarkIsRead) {
    const TempDir dir;
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        PhonebookFileCounts counts;
        const PhonebookGrid grid =
            Loaded(dir.File("unicode.qlf"),
                   Utf16(u"1;Zo\u00EB M\u00FCller;201\r\n2;\u0418\u0432\u0430\u043D;202\r\n"
                         u"100;Laatste;299\r\n",
                         bigEndian),
                   counts);
        EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 1), "Zo\xEB M\xFCller");
        EXPECT_EQ(grid.Cell(PhonebookGrid::kNumberColumn, 1), "201");
        EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 2), "Ivan");
        EXPECT_EQ(grid.Cell(PhonebookGrid::kEntryColumn, 3), "100");
        EXPECT_EQ(counts.lines, 3u);
        EXPECT_EQ(counts.records, 3u);
        EXPECT_TRUE(counts.fromUtf8);
        EXPECT_TRUE(counts.fromUtf16);
    }
}

// A NUL byte would end the text: entries after it lost, the load reported as a success.
TEST(PhonebookFileCharset, ANulByteIsRefusedNeverAShorterDirectory) {
    const TempDir dir;
    std::string tenth;
    for (int n = 1; n <= 100; ++n) {
        tenth += std::to_string(n) + ";Naam" + (n == 10 ? std::string("\0", 1) : "") + ";2\r\n";
    }
    std::string utf16WithoutMark = Utf16(u"1;Jan;201\r\n", false).substr(2);
    const struct {
        const char* what;
        std::string bytes;
        std::size_t line;
    } cases[] = {
        {"in entry 10", tenth, 10},
        {"the first byte", std::string("\0", 1), 1},
        {"after lone CRs and LFs", std::string("1;a\r2;b\n\n4;\0", 12), 4},
        {"UTF-16 without its mark", utf16WithoutMark, 1},
        {"UTF-8 with its mark",
         std::string("\xEF\xBB\xBF"
                     "1;a\r\n2;\0",
                     11),
         2},
        {"U+0000 in UTF-16", Utf16(std::u16string(u"1;a\r\n2;b\r\n3;\0", 13), false), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File("with-nul.qlf");
        WriteFileBytes(file, c.bytes);
        PhonebookGrid grid;
        grid.InitLayout();
        grid.SetCell(PhonebookGrid::kNameColumn, 1, "Was");
        std::vector<std::string> log;
        try {
            LoadPhonebookFile(grid, file, [&](const std::string& line) { log.push_back(line); });
            ADD_FAILURE() << "loaded";
        } catch (const NulInPhonebookFile& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.what(), "Cannot load \"" + file + "\": it holds a NUL byte (line " +
                                    std::to_string(c.line) +
                                    "), which no phonebook file holds; nothing was loaded");
        }
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 1), "Was");
        EXPECT_EQ(grid.Cell(PhonebookGrid::kNameColumn, 2), "");
    }
}

// Kept versions are Quillet's own: read as Windows-1252, whatever their bytes look like, so a
// restore writes back what was kept and the newest compares equal to what it holds.
TEST(PhonebookFileCharset, KeptVersionsAreReadAsWindows1252) {
    const TempDir dir;
    const PhoneHistory history(dir.File("history"), 50);
    PhonebookGrid held;
    held.InitLayout();
    held.SetCell(PhonebookGrid::kNameColumn, 1, "Ren\xC3\xA9");  // "RenÃ©", UTF-8 of "René"
    held.SetCell(PhonebookGrid::kNameColumn, 2, "JOS\xC3\x89\xE2\x80\x99S");
    const std::string kept = history.Keep("10.0.0.5", held);
    EXPECT_EQ(history.Keep("10.0.0.5", held), kept) << "the newest holds it already";
    PhonebookGrid loaded;
    loaded.InitLayout();
    history.Load("10.0.0.5", 1, loaded);
    EXPECT_EQ(PhonebookFileText(loaded), PhonebookFileText(held));
    EXPECT_EQ(history.List("10.0.0.5").size(), 1u);
}

// The fuzz target's corpus: whatever a file gave, Quillet's file of it comes back byte for byte,
// and Quillet's own files ("own_...") are their own save.
TEST(PhonebookFileCharset, TheFuzzCorpusRoundTrips) {
    const TempDir dir;
    int loaded = 0;
    for (const auto& entry : fs::directory_iterator(QUILLET_PHONEBOOK_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        PhonebookGrid grid;
        grid.InitLayout();
        try {
            LoadPhonebookFile(grid, entry.path().string());
        } catch (const NulInPhonebookFile&) {
            continue;
        }
        ++loaded;
        const std::string own = PhonebookFileText(grid);
        if (entry.path().filename().string().starts_with("own_")) {
            EXPECT_EQ(own, test::ReadFileBytes(entry.path()));
        }
        PhonebookFileCounts counts;
        EXPECT_EQ(LoadAndSave(dir.File("own.qlf"), own, counts), own);
    }
    EXPECT_GE(loaded, 4);
}

}  // namespace
}  // namespace quillet
