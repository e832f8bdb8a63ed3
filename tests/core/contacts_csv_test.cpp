// SPDX-License-Identifier: GPL-3.0-or-later
// CSV fields, separators, header recognition and the directory's own CSV export.
#include "core/contacts_csv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contacts_export.hpp"
#include "core/contacts_import.hpp"
#include "core/entered_text.hpp"
#include "core/phonebook_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A line break ends a row but does not start another, so "a,b\r\nc,d\r\n" and "a,b\nc,d" both give
// two rows. An empty line is still a row with one empty field, while an empty text gives no rows.
// A quote left open takes the rest of the text, and text after a closing quote joins the same
// field, so "a"b becomes ab.
TEST(ParseCsv, FollowsTheQuotingRules) {
    const struct {
        std::string text;
        char sep;
        Rows rows;
    } cases[] = {
        {"a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
        {"a\rb", ',', {{"a"}, {"b"}}},
        {"\"a,b\",\"c\r\nd\",\"e\"\"f\"", ',', {{"a,b", "c\r\nd", "e\"f"}}},
        {"a;b,c\t d", ';', {{"a", "b,c\t d"}}},
        {"a\tb", '\t', {{"a", "b"}}},
        {",\n\"\"\n", ',', {{"", ""}, {""}}},
        {"\n\n", ',', {{""}, {""}}},
        {"\"open", ',', {{"open"}}},
        {"\"a\"b,c", ',', {{"ab", "c"}}},
        {"", ',', {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCsv(c.text, c.sep), c.rows) << c.text;
}

// The first text has two ";" and no "," on its first line; the four commas on the second line must
// not count. In the second text both ";" stand inside quotes, so the single "," wins. Without any
// separator the answer is ",".
TEST(DetectSeparator, CountsOutsideQuotesOnTheFirstLine) {
    EXPECT_EQ(DetectSeparator("Naam;Telefoon;Mobiel\r\na,b,c,d,e"), ';');
    EXPECT_EQ(DetectSeparator("\"a;b;c\",d"), ',');
    EXPECT_EQ(DetectSeparator("a\tb\tc,d"), '\t');
    EXPECT_EQ(DetectSeparator("naam"), ',');
}

TEST(ReadContactsCsv, ThunderbirdColumnsAndAShortRow) {
    const auto contacts = ReadContactsCsv(
        "First Name,Last Name,Display Name,Nickname,Work Phone,Home Phone,Fax Number,"
        "Pager Number,Mobile Number,Government ID Number\n"
        "Jan,Smit,\"Smit, Jan\",,020 1,,020 9,06 9,06 1,123456789\n"
        "Kees,Bos\n");
    ASSERT_EQ(contacts.size(), 2u);
    // The display name wins over first and last name.
    EXPECT_EQ(contacts[0].name, "Smit, Jan");
    // Ten columns leave two numbers: the home field is empty, and the fax, pager and ID columns
    // are not taken. The text is still "06 1" here, as spaces are removed later, by
    // EntriesFromContacts.
    ASSERT_EQ(contacts[0].numbers.size(), 2u);
    EXPECT_EQ(contacts[0].numbers[0].kind, NumberKind::Work);
    EXPECT_EQ(contacts[0].numbers[1].kind, NumberKind::Mobile);
    EXPECT_EQ(contacts[0].numbers[1].text, "06 1");
    // The second row stops after two fields. The missing ones count as empty, so the name is put
    // together from first and last name.
    EXPECT_EQ(contacts[1].name, "Kees Bos");
    EXPECT_TRUE(contacts[1].numbers.empty());
}

// Cells hold Windows-1252 bytes. Eight entries have data: rows 1, 3 to 8 and 100. Row 2 is empty,
// row 7 holds spaces and so is not, and \x81 is a byte to which Windows-1252 assigns no character.
PhonebookGrid SampleGrid() {
    PhonebookGrid grid;
    grid.InitLayout();
    const char* rows[][2] = {{"Receptie", "200"},
                             {"", ""},
                             {"Zonder nummer", ""},
                             {"", "201"},
                             {"\"Caf\xE9\", de; Hoek", "+31 (0)20 555-0101"},
                             {"Receptie", "200"},
                             {" ", " "},
                             {"\x80 \x93\x94 \x81", "#31#"}};
    for (int r = 0; r < 8; ++r) {
        grid.SetCell(1, r + 1, rows[r][0]);
        grid.SetCell(2, r + 1, rows[r][1]);
    }
    grid.SetCell(1, 100, "Laatste");
    return grid;
}

TEST(ContactsCsvText, WritesUtf8WithBomAndOneQuotedRowPerEntryWithData) {
    PhonebookGrid grid;
    grid.SetCell(1, 2, "Caf\xE9 \"Hoek\"");
    grid.SetCell(2, 2, "200");
    grid.SetCell(2, 5, "201");
    // Rows 1, 3 and 4 have no data and leave no line. \xE9 becomes the two UTF-8 bytes \xC3\xA9,
    // and the inner quotes are doubled.
    EXPECT_EQ(ContactsCsvText(grid),
              "\xEF\xBB\xBF\"Naam\",\"Nummer\"\r\n\"Caf\xC3\xA9 \"\"Hoek\"\"\",\"200\"\r\n"
              "\"\",\"201\"\r\n");
    EXPECT_EQ(ContactsCsvText(grid, false).substr(0, 6), "\"Naam\"");
}

TEST(ContactsCsvText, ImportingItGivesBackTheSameEntriesInTheSameOrder) {
    const PhonebookGrid grid = SampleGrid();
    test::TempDir dir;
    ExportContacts(grid, dir.File("uit.csv"), ContactsFormat::Csv, {});
    PhonebookGrid back;
    const ImportReport report = ImportContactsFile(back, dir.File("uit.csv"), {});
    // The export skips empty rows, so the entries close up on import: row 100 of the sample comes
    // back as row 8. row is the next row expected in back.
    int row = 1;
    for (int r = 1; r <= PhonebookGrid::kEntries; ++r) {
        if (grid.Cell(1, r).empty() && grid.Cell(2, r).empty()) continue;
        // A ";" comes back as ",", as it does from any import.
        EXPECT_EQ(back.Cell(1, row), EnteredName(grid.Cell(1, r))) << r;
        // Numbers must come back unchanged, "+31 (0)20 555-0101" with its spaces too, because rows
        // of the own export are not cleaned.
        EXPECT_EQ(back.Cell(2, row), grid.Cell(2, r)) << r;
        ++row;
    }
    EXPECT_EQ(report.entries, row - 1);
    EXPECT_EQ(back.Cell(1, row), "");
}

TEST(ExportContacts, LogsTheEntriesWrittenAndNothingOnFailure) {
    const PhonebookGrid grid = SampleGrid();
    test::TempDir dir;
    std::vector<std::string> log;
    const LogSink sink = [&](const std::string& l) { log.push_back(l); };
    // CSV takes the eight entries with data. The vCard count of six matches the entries whose
    // number cell is not empty, which leaves out "Zonder nummer" and "Laatste".
    EXPECT_EQ(ExportContacts(grid, dir.File("a.csv"), ContactsFormat::Csv, sink), 8);
    EXPECT_EQ(ExportContacts(grid, dir.File("a.vcf"), ContactsFormat::VCard, sink), 6);
    EXPECT_EQ(log, (std::vector<std::string>{"8 contacts written to " + dir.File("a.csv"),
                                             "6 contacts written to " + dir.File("a.vcf")}));
    // The folder "geen" does not exist, so the file cannot be created; the log must still hold
    // just the two earlier lines.
    EXPECT_THROW(ExportContacts(grid, dir.File("geen/map.csv"), ContactsFormat::Csv, sink),
                 FileError);
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace quillet
