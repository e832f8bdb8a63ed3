// SPDX-License-Identifier: GPL-3.0-or-later
// Phonebook files from editors that save UTF-8.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/phonebook_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::array<std::string, 3> RowOf(const PhonebookGrid& grid, int row) {
    return {grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row)};
}

// A file saved by an editor in UTF-8 is read as UTF-8 and put into the code page as an import
// does; the program's own Windows-1252 files, ASCII among them, are read byte for byte.
TEST(PhonebookFileUtf8Test, AnEditorsUtf8FileIsReadAsUtf8AndSavedAsTheProgramsOwn) {
    const struct {
        const char* label;
        std::string bytes;
        std::string name1, name2;
        bool fromUtf8;
    } cases[] = {
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "1;Zo\xC3\xAB M\xC3\xBCller;201\r\n2;\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;202\r\n",
         "Zo\xEB M\xFCller", "Ivan", true},
        {"UTF-8 without BOM", "1;Zo\xC3\xAB;201\n2;\xE2\x82\xAC;202\n", "Zo\xEB", "\x80", true},
        {"a BOM on ASCII",
         "\xEF\xBB\xBF"
         "1;Jan;201\r\n2;Piet;202\r\n",
         "Jan", "Piet", true},
        {"Windows-1252", "1;Zo\xEB;201\r\n2;\xC3\xAB;202\r\n", "Zo\xEB", "\xC3\xAB", false},
        {"ASCII", "1;Jan;201\r\n2;Piet;202\r\n", "Jan", "Piet", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string file = dir.File("editor.qlf");
        WriteFileBytes(file, c.bytes);
        PhonebookGrid grid;
        grid.InitLayout();
        const PhonebookFileCounts counts = LoadPhonebookFile(grid, file);
        EXPECT_EQ(counts.fromUtf8, c.fromUtf8);
        EXPECT_EQ(counts.records, 2u);
        EXPECT_EQ(RowOf(grid, 1), (std::array<std::string, 3>{"1", c.name1, "201"}));
        EXPECT_EQ(RowOf(grid, 2), (std::array<std::string, 3>{"2", c.name2, "202"}));

        SavePhonebookFile(grid, file);
        EXPECT_TRUE(ReadFileBytes(file).starts_with("1;" + c.name1 + ";201\r\n2;" + c.name2 +
                                                    ";202\r\n3;;\r\n"));
    }
}

}  // namespace
}  // namespace quillet
