// SPDX-License-Identifier: GPL-3.0-or-later
// Address book files as the common programs write them, imported into the directory.
#include "core/contacts_import.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cp1252.hpp"
#include "core/phonebook_file.hpp"
#include "import_fixture.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using test::FixtureCase;
using test::ImportFixture;
using test::kData;

// Runs once for each FixtureCase, including those that contacts_languages_test.cpp instantiates
// for the same fixture class. A case passes when the directory holds exactly the listed entries,
// from row 1 on without gaps, and the report and the log agree with it.
TEST_P(ImportFixture, GivesTheExpectedDirectory) {
    const FixtureCase& c = GetParam();
    PhonebookGrid grid;
    grid.InitLayout();
    // Old names in every row make leftovers visible: an import that wrote its own rows and did not
    // clear the rest would fail the second loop below.
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) grid.SetCell(1, row, "old");
    std::vector<std::string> log;
    const ImportReport report = ImportContactsFile(
        grid, kData + "/" + c.file, [&](const std::string& line) { log.push_back(line); });

    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // The grid holds Windows-1252 and the expected names are UTF-8, so the cell is converted
        // before comparing. Expected names can therefore use only characters that Windows-1252
        // has.
        EXPECT_EQ(Cp1252ToUtf8(grid.Cell(1, row)), c.entries[i].name) << "row " << row;
        EXPECT_EQ(grid.Cell(2, row), c.entries[i].number) << "row " << row;
        // Column 0 carries the row number, which the import must leave in place.
        EXPECT_EQ(grid.Cell(0, row), std::to_string(row));
    }
    for (int row = static_cast<int>(c.entries.size()) + 1; row <= PhonebookGrid::kEntries; ++row) {
        EXPECT_EQ(grid.Cell(1, row), "") << "row " << row;
        EXPECT_EQ(grid.Cell(2, row), "") << "row " << row;
    }
    EXPECT_EQ(report.entries, static_cast<int>(c.entries.size()));
    EXPECT_EQ(report.contacts, c.contacts);
    EXPECT_EQ(report.withoutNumber, c.withoutNumber);
    EXPECT_EQ(report.duplicates, c.duplicates);
    EXPECT_EQ(report.leftOut, 0);
    // An import logs one line, and that line is built from the same report that the caller gets
    // back.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], ImportLogLine(report, kData + "/" + c.file));
}

// The three counts after the entries are contacts read, contacts without a number, and duplicates.
// In mailprogram_v21.vcf four contacts give the seven entries and the fifth has no number, hence
// 5, 1, 0. In carddav_v40.vcf two contacts give the five entries; the third is not counted as
// lacking a number, so what it held went into the two duplicates. A contact with a single entry
// keeps its plain name, and one with several gets the kind of each number in brackets.
INSTANTIATE_TEST_SUITE_P(
    RealExports, ImportFixture,
    testing::Values(
        FixtureCase{
            "mailprogram_v21.vcf",
            {{"Günter Müller (mobiel)", "+491712345678"},
             {"Günter Müller (werk)", "+4930123456"},
             {"Antonín Dvorák", "0049895550102"},
             {"Lukasz Zólc-Wisniewski van der Heijden tot Oud-Zuilen (werk)", "0205550101"},
             {"Lukasz Zólc-Wisniewski van der Heijden tot Oud-Zuilen (werk 2)", "0205550102"},
             {"Lukasz Zólc-Wisniewski van der Heijden tot Oud-Zuilen (werk 3)", "0205550103"},
             {"Bakkerij De Korenschoof", "0294412345"}},
            5,
            1,
            0},
        FixtureCase{"phone_v30.vcf",
                    {{"Jansen, Jan (mobiel)", "+31612345678"},
                     {"Jansen, Jan (mobiel 2)", "+31687654321"},
                     {"Jansen, Jan (thuis)", "+31301234567"},
                     {"Sokrátes Papadópoulos", "+302101234567"},
                     {"Ivan Petrov", "+79123456789"}},
                    3,
                    0,
                    0},
        FixtureCase{"carddav_v40.vcf",
                    {{"Ingrid van Dijk-Søndergaard (mobiel)", "+31611112222"},
                     {"Ingrid van Dijk-Søndergaard (werk)", "+31205550101"},
                     {"Ingrid van Dijk-Søndergaard (overig)", "sip:ingrid@pbx.example.nl"},
                     {"Zoë O'Brien (thuis)", "+35312345678"},
                     {"Zoë O'Brien (thuis 2)", "+35312345679"}},
                    3,
                    0,
                    2},
        FixtureCase{"google.csv",
                    {{"Renée Vermeulen (mobiel)", "+31622223333"},
                     {"Renée Vermeulen (mobiel 2)", "+31644445555"},
                     {"Piet de Boer", "0205557788"},
                     {"Stichting \"De Linde\"", "0302223344"}},
                    4,
                    1,
                    0},
        FixtureCase{"outlook.csv",
                    {{"Anna Maria de Vries (werk)", "+31302860000"},
                     {"Anna Maria de Vries (werk 2)", "+31302860002"},
                     {"Anna Maria de Vries (mobiel)", "+31655556666"},
                     {"François Lefèvre", "+33123456789"},
                     {"Garage Van Dam", "0575512345"}},
                    3,
                    0,
                    0},
        FixtureCase{"excel_nl.csv",
                    {{"José García (overig)", "0205550101"},
                     {"José García (mobiel)", "0612345678"},
                     {"Müller, Hans", "+4989123456"},
                     {"Café \"Het Hoekje\"", "0570612345"}},
                    4,
                    1,
                    0}));

// Cleaning keeps digits, "*", "#" and a "+" at the front; a later "+" is dropped, so "06+12" gives
// 0612. "(0)" goes when the number starts with a country code: "+31 (0)20 555-0101" loses that
// zero, while "020 (0)1" keeps it. A result without a digit becomes empty, which is how "*#"
// differs from "#31#". An address with "@" is returned whole apart from outer spaces if it has a
// SIP scheme or a number before the "@", and is otherwise emptied. Text from ";" on is cut, or
// "ext=2" would add a 2 to the number.
TEST(CleanNumber, KeepsWhatATelephoneDials) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"+31 (0)20 555-0101", "+31205550101"},
        {"(020) 555.01/01", "0205550101"},
        {"  +49 (0)171 2345678 ", "+491712345678"},
        {"020 (0)1", "02001"},  // no country code: the "(0)" is part of the number
        {"*31#0612345678", "*31#0612345678"},
        {"#31#", "#31#"},
        {"++31 6", "+316"},
        {"06+12", "0612"},
        {"ext. 12", "12"},
        {"sip:alice@example.com", "sip:alice@example.com"},
        {" 200@10.0.0.5 ", "200@10.0.0.5"},
        {"-", ""},
        {"", ""},
        // Nothing to dial.
        {"+", ""},
        {" + (0) - / . ", ""},
        {"*#", ""},
        // An e-mail address is no number; a SIP address is.
        {"anna@example.org", ""},
        {"Anna <anna@example.org>", ""},
        {"SIP:anna@example.org", "SIP:anna@example.org"},
        {"sips:anna@example.org", "sips:anna@example.org"},
        {"+31 20 1@pbx.example.org", "+31 20 1@pbx.example.org"},
        // A tel: URI's parameters, as the vCard reader hands the number over whole.
        {"+31-20-1;ext=2", "+31201"},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanNumber(c.in), c.out) << c.in;
}

// Makes a contact as an ordinary address book gives it. The false says that it is not a row of the
// directory's own export, so its numbers are cleaned and its name may get a kind in brackets.
Contact Person(std::string name, std::vector<ContactNumber> numbers) {
    return {std::move(name), std::move(numbers), false};
}

// The kind is added after cleaning: "Half" has two numbers, but "--" cleans to nothing, so the
// remaining one gets the plain name. Counting goes by kind and not by position, so the fifth
// number of "Twee" is "werk 3" although home and other numbers stand between. "Leeg" gives no
// entry and is the one contact counted as without a number.
TEST(EntriesFromContacts, NamesEachNumberByKindOnlyWhenThereAreSeveral) {
    ImportReport report;
    const auto entries =
        EntriesFromContacts({Person("Eén", {{"06 1", NumberKind::Mobile}}),
                             Person("Twee", {{"1", NumberKind::Work},
                                             {"2", NumberKind::Work},
                                             {"3", NumberKind::Home},
                                             {"4", NumberKind::Other},
                                             {"5", NumberKind::Work}}),
                             Person("Leeg", {{"--", NumberKind::Mobile}, {"", NumberKind::Home}}),
                             Person("Half", {{"--", NumberKind::Mobile}, {"7", NumberKind::Home}})},
                            report);
    // Entry names are already in Windows-1252, ready for the grid, so the é given as UTF-8 is
    // expected as the single byte \xE9. The hex escape ends there because "n" is not a hex digit.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"E\xE9n", "061"},     {"Twee (werk)", "1"},   {"Twee (werk 2)", "2"},
        {"Twee (thuis)", "3"}, {"Twee (overig)", "4"}, {"Twee (werk 3)", "5"},
        {"Half", "7"},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].number, expected[i].second);
    }
    EXPECT_EQ(report.contacts, 4);
    EXPECT_EQ(report.withoutNumber, 1);
}

// The true marks rows of the directory's own export. Such rows pass through unaltered so that
// exporting and importing gives back the same directory: "0 (20) 1" keeps its spaces and brackets,
// the repeated row stays a second entry, and a name without a number is an entry instead of a
// skipped contact.
TEST(EntriesFromContacts, OwnExportRowsStayAsTheyStandAndAreNotMerged) {
    ImportReport report;
    const auto entries = EntriesFromContacts({{"Receptie", {{"0 (20) 1", NumberKind::Other}}, true},
                                              {"Receptie", {{"0 (20) 1", NumberKind::Other}}, true},
                                              {"Zonder", {{"", NumberKind::Other}}, true}},
                                             report);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].number, "0 (20) 1");
    EXPECT_EQ(entries[1].number, "0 (20) 1");
    EXPECT_EQ(entries[2].name, "Zonder");
    EXPECT_EQ(entries[2].number, "");
    EXPECT_EQ(report.withoutNumber, 0);
    EXPECT_EQ(report.duplicates, 0);
}

// The three files reach the directory by different routes: a vCard with an escaped ";", a row of
// the own export, and a CSV with another program's header. The replacement has to work on each,
// also for own-export rows, which otherwise stay as they stand. A ";" at the end of the name
// becomes a "," as well.
TEST(ImportContactsFile, ASemicolonInANameBecomesAComma) {
    // ";" would end the name in the phonebook file and on the telephone, losing the number.
    const struct {
        const char* file;
        const char* bytes;
    } cases[] = {
        {"kaart.vcf", "BEGIN:VCARD\r\nFN:Bakker\\; Jan;\r\nTEL:201\r\nEND:VCARD\r\n"},
        {"eigen.csv", "\"Naam\",\"Nummer\"\r\n\"Bakker; Jan;\",\"201\"\r\n"},
        {"google.csv", "Name,Phone 1 - Value\r\n\"Bakker; Jan;\",201\r\n"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteFileBytes(dir / c.file, c.bytes);
        PhonebookGrid grid;
        ImportContactsFile(grid, dir.File(c.file), {});
        EXPECT_EQ(grid.Cell(1, 1), "Bakker, Jan,") << c.file;
        EXPECT_EQ(grid.Cell(2, 1), "201") << c.file;
    }
}

// Entry 100 is no row of the window: an import that filled it would leave data nobody sees.
TEST(FillDirectory, KeepsTheFirstNinetyNineAndCountsTheRest) {
    const struct {
        int given, kept, leftOut;
    } cases[] = {{98, 98, 0}, {99, 99, 0}, {100, 99, 1}, {103, 99, 4}};
    for (const auto& c : cases) {
        std::vector<DirectoryEntry> entries;
        for (int i = 1; i <= c.given; ++i)
            entries.push_back({"n" + std::to_string(i), std::to_string(i)});
        PhonebookGrid grid;
        // Row 100 starts out filled, to show that the import clears it even when there are fewer
        // than 99 entries.
        grid.SetCell(1, 100, "oud");
        grid.SetCell(2, 100, "100");
        ImportReport report;
        FillDirectory(grid, entries, report);
        EXPECT_EQ(grid.Cell(1, c.kept), "n" + std::to_string(c.kept)) << c.given;
        // The row after the last kept entry must be empty. For 99 kept entries that is row 100
        // itself.
        EXPECT_EQ(grid.Cell(1, c.kept + 1), "") << c.given;
        EXPECT_EQ(grid.Cell(1, 100), "") << c.given;
        EXPECT_EQ(grid.Cell(2, 100), "") << c.given;
        EXPECT_EQ(grid.Cell(0, 100), "100");
        EXPECT_EQ(report.entries, c.kept);
        EXPECT_EQ(report.leftOut, c.leftOut);
    }
}

// Each file here can be read and gives no entry, for a different reason: an empty file, a card
// without TEL, fields with nothing to dial, and a header with no rows under it. In mail.csv an
// e-mail address and a lone "+" both clean to nothing, so its two contacts are both counted as
// without a number.
TEST(ImportContactsFile, AFileThatGivesNoEntryFailsAndLeavesTheDirectoryAsItIs) {
    struct Case {
        const char* file;
        const char* bytes;
        int contacts;
        int withoutNumber;
    };
    const Case cases[] = {
        {"leeg.vcf", "", 0, 0},
        {"geen-nummer.vcf", "BEGIN:VCARD\r\nFN:Geen nummer\r\nEND:VCARD\r\n", 1, 1},
        {"mail.csv", "Name,Phone\r\nAnna,anna@example.org\r\nBas,+\r\n", 2, 2},
        {"kop.csv", "\"Naam\",\"Nummer\"\r\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        test::WriteFileBytes(dir / c.file, c.bytes);
        PhonebookGrid grid;
        grid.SetCell(1, 1, "Receptie");
        grid.SetCell(2, 1, "200");
        std::vector<std::string> log;
        const std::string path = dir.File(c.file);
        try {
            ImportContactsFile(grid, path, [&](const std::string& l) { log.push_back(l); });
            // Reached only if the import returns without throwing.
            ADD_FAILURE() << "the import succeeded";
        } catch (const NothingImported& e) {
            EXPECT_EQ(e.source(), path);
            EXPECT_EQ(std::string(e.what()),
                      "nothing imported from " + path +
                          ": it holds no contact with a telephone number; the directory is left "
                          "as it was");
        }
        // The old entry must survive, so the check for an empty result has to come before the
        // directory is cleared.
        EXPECT_EQ(grid.Cell(1, 1), "Receptie");
        EXPECT_EQ(grid.Cell(2, 1), "200");
        EXPECT_EQ(grid.Cell(1, 2), "");
        // The counts still say what the file held.
        const char* contacts = c.contacts == 1 ? " contact" : " contacts";
        // The log line is written before the exception leaves the import. It is the usual line
        // with 0 numbers, and "contact" is singular only for a count of 1.
        EXPECT_EQ(log, std::vector<std::string>{"0 numbers from " + std::to_string(c.contacts) +
                                                contacts + " read from " + path + "; " +
                                                std::to_string(c.withoutNumber) +
                                                " without a number skipped, 0 duplicates, 0 "
                                                "left out (full)"});
    }
}

// ImportContacts takes contacts that have already been read, with a text naming their source. An
// empty list fails before the grid is touched, and a list that does give an entry replaces the old
// directory.
TEST(ImportContacts, AnAddressBookWithoutContactsFailsLikeAFile) {
    PhonebookGrid grid;
    grid.SetCell(1, 1, "Receptie");
    EXPECT_THROW(ImportContacts(grid, {}, "https://dav.example.org/boek/", {}), NothingImported);
    EXPECT_EQ(grid.Cell(1, 1), "Receptie");
    const ImportReport report =
        ImportContacts(grid, {{"Bas", {{"201", NumberKind::Other}}, false}}, "boek", {});
    EXPECT_EQ(report.entries, 1);
    EXPECT_EQ(grid.Cell(1, 1), "Bas");
}

// A file that cannot be opened fails with FileError before there are any counts, so no line is
// logged. A file that opens but gives no entry is logged first and then fails with
// NothingImported.
TEST(ImportContactsFile, AMissingFileRaisesAndChangesNothing) {
    test::TempDir dir;
    PhonebookGrid grid;
    grid.SetCell(1, 1, "Receptie");
    bool logged = false;
    EXPECT_THROW(ImportContactsFile(grid, dir.File("weg.csv"), [&](auto&) { logged = true; }),
                 FileError);
    EXPECT_FALSE(logged);
    EXPECT_EQ(grid.Cell(1, 1), "Receptie");
}

// With .txt the name does not settle the format, so the first bytes do: "BEGIN:VCARD" makes it a
// vCard file, and anything else is read as CSV. The second import replaces the entry of the first,
// so B stands in row 1 and not after A.
TEST(ImportContactsFile, AnUnknownExtensionIsReadByItsContent) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "kaart.txt", "BEGIN:VCARD\nFN:A\nTEL:1\nEND:VCARD\n");
    test::WriteFileBytes(dir / "lijst.txt", "Name,Phone\nB,2\n");
    PhonebookGrid grid;
    ImportContactsFile(grid, dir.File("kaart.txt"), {});
    EXPECT_EQ(grid.Cell(1, 1), "A");
    ImportContactsFile(grid, dir.File("lijst.txt"), {});
    EXPECT_EQ(grid.Cell(1, 1), "B");
    EXPECT_EQ(grid.Cell(2, 1), "2");
}

TEST(ImportContactsFile, EntriesPastTheNinetyNinthAreCountedAsLeftOutOrDuplicates) {
    // Past the 99 kept entries only counts remain: a repeat of a kept entry, of an entry past
    // them, and of an own-export row, which is never merged.
    std::string csv = "Name,Phone\r\n";
    for (int i = 1; i <= 130; ++i)
        csv += "n" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    // The list now has 134 rows. The repeat of n5 and both repeats of n120 are the 3 duplicates,
    // although n120 itself was not kept. Left out are n100 to n130, which is 31, and n131,
    // together 32; 99 + 32 + 3 = 134.
    csv += "n5,5\r\nn120,120\r\nn120,120\r\nn131,131\r\n";
    // The second file has the same rows under the header of the own export. There nothing is
    // merged, so every row past the 99th is left out: 134 - 99 = 35.
    const struct {
        const char* file;
        std::string bytes;
        int leftOut;
        int duplicates;
    } cases[] = {
        {"lijst.csv", csv, 32, 3},
        {"eigen.csv", "\"Naam\",\"Nummer\"\r\n" + csv.substr(csv.find('\n') + 1), 35, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        test::WriteFileBytes(dir / c.file, c.bytes);
        PhonebookGrid grid;
        const ImportReport report = ImportContactsFile(grid, dir.File(c.file), {});
        EXPECT_EQ(report.contacts, 134);
        EXPECT_EQ(report.entries, 99);
        EXPECT_EQ(report.leftOut, c.leftOut);
        EXPECT_EQ(report.duplicates, c.duplicates);
        EXPECT_EQ(grid.Cell(1, 99), "n99");
        EXPECT_EQ(grid.Cell(1, 100), "");
    }
}

TEST(ImportContactsFile, ARowWithHundredsOfNumbersNamesThemAsOneContact) {
    // The reader hands such a row over in parts; the names count on across them, and the
    // contact after it starts afresh. A's first 250 fields clean to nothing, so its kept
    // entries come from more than one part.
    std::string header = "Name", a = "A", b = "B,2001";
    // Column i of row A holds "-" up to 250 and after that 750 + i, so its 300 numbers run from
    // 1001 to 1300. The header gsm makes each of them a mobile number.
    for (int i = 1; i <= 550; ++i) {
        header += ",gsm";
        a += i <= 250 ? ",-" : "," + std::to_string(750 + i);
    }
    test::TempDir dir;
    test::WriteFileBytes(dir / "breed.csv", header + "\r\n" + b + "\r\n" + a + "\r\nC,3001\r\n");
    PhonebookGrid grid;
    const ImportReport report = ImportContactsFile(grid, dir.File("breed.csv"), {});
    EXPECT_EQ(report.contacts, 3);
    EXPECT_EQ(report.withoutNumber, 0);
    EXPECT_EQ(report.entries, 99);
    // B takes row 1 and A's first 98 numbers take rows 2 to 99. Left out are A's other 202 numbers
    // and the one of C, 203 in total.
    EXPECT_EQ(report.leftOut, 300 - 98 + 1);
    EXPECT_EQ(grid.Cell(1, 1), "B");
    EXPECT_EQ(grid.Cell(1, 2), "A (mobiel)");
    // Row 50 is A's 49th number, as B stands before it: 1000 + 49 = 1049. The "-" fields do not
    // count towards the number in the name.
    EXPECT_EQ(grid.Cell(1, 50), "A (mobiel 49)");
    EXPECT_EQ(grid.Cell(2, 50), "1049");
    EXPECT_EQ(grid.Cell(1, 99), "A (mobiel 98)");
    EXPECT_EQ(grid.Cell(1, 100), "");
}

// Upper and lower case are treated alike. A bare "csv" has no extension, so like .qlf it gives
// nullopt, meaning that the name does not tell the format.
TEST(ContactsFormatForPath, GoesByTheExtension) {
    EXPECT_EQ(ContactsFormatForPath("/a/b.VCF"), ContactsFormat::VCard);
    EXPECT_EQ(ContactsFormatForPath("b.vcard"), ContactsFormat::VCard);
    EXPECT_EQ(ContactsFormatForPath("b.Csv"), ContactsFormat::Csv);
    EXPECT_EQ(ContactsFormatForPath("b.qlf"), std::nullopt);
    EXPECT_EQ(ContactsFormatForPath("csv"), std::nullopt);
}

}  // namespace
}  // namespace quillet
