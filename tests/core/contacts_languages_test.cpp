// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files as offices export them: Outlook's header in its user's language, every kind of
// number column, and files whose header names no number at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contacts_csv.hpp"
#include "core/contacts_headers.hpp"
#include "core/contacts_import.hpp"
#include "import_fixture.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using test::FixtureCase;
using test::ImportFixture;

// These cases run through the TEST_P of ImportFixture in contacts_import_test.cpp, so both files
// must be linked into the same test program. The counts after the entries are contacts, contacts
// without a number, and duplicates. Numbers follow each other within a contact in the order
// listed, and the counter in the name runs per kind: in outlook_all_numbers.csv "werk 2" comes
// after "overig 2" because it is the second work number. In thunderbird.csv both contacts have a
// single number and so keep their plain names.
INSTANTIATE_TEST_SUITE_P(
    OfficeLanguages, ImportFixture,
    testing::Values(
        // Windows-1252, as Outlook writes it; fax, pager, telex and the text telephone stay out.
        FixtureCase{"outlook_de.csv",
                    {{"Jürgen Weiß (werk)", "+498912340"},
                     {"Jürgen Weiß (werk 2)", "+4989123410"},
                     {"Jürgen Weiß (overig)", "+4989123420"},
                     {"Jürgen Weiß (overig 2)", "+491715550001"},
                     {"Jürgen Weiß (mobiel)", "+491725550002"},
                     {"Anna Schäfer (thuis)", "0305551234"},
                     {"Anna Schäfer (overig)", "0305551235"},
                     {"Anna Schäfer (overig 2)", "0305551237"},
                     {"Stadtwerke Köln", "02211780"}},
                    3,
                    0,
                    0},
        FixtureCase{"outlook_fr.csv",
                    {{"Jérôme Lefèvre (werk)", "+33144556677"},
                     {"Jérôme Lefèvre (werk 2)", "+33144556678"},
                     {"Jérôme Lefèvre (overig)", "+33144556670"},
                     {"Jérôme Lefèvre (mobiel)", "0612345678"},
                     {"Hélène Dubois (thuis)", "0123456789"},
                     {"Hélène Dubois (overig)", "0123456780"}},
                    2,
                    0,
                    0},
        FixtureCase{"outlook_es.csv",
                    {{"María García López (werk)", "+34911234567"},
                     {"María García López (thuis)", "+34917654321"},
                     {"María García López (mobiel)", "+34612345678"}},
                    1,
                    0,
                    0},
        FixtureCase{"outlook_it.csv",
                    {{"Giulia Rossi (werk)", "+390612345678"},
                     {"Giulia Rossi (thuis)", "+390687654321"},
                     {"Giulia Rossi (mobiel)", "+393471234567"}},
                    1,
                    0,
                    0},
        // Callback, car, radio, ISDN, the company's and the primary number are all dialable.
        FixtureCase{"outlook_all_numbers.csv",
                    {{"Oliver Brown (werk)", "+442079460000"},
                     {"Oliver Brown (overig)", "+442079460001"},
                     {"Oliver Brown (overig 2)", "+447700900001"},
                     {"Oliver Brown (werk 2)", "+442079460100"},
                     {"Oliver Brown (overig 3)", "+442079460002"},
                     {"Oliver Brown (overig 4)", "+442079460003"},
                     {"Oliver Brown (overig 5)", "+447700900002"}},
                    1,
                    0,
                    0},
        FixtureCase{"outlook_nl.csv",
                    {{"Sanne van Dijk (werk)", "0302223344"},
                     {"Sanne van Dijk (overig)", "0302223345"},
                     {"Sanne van Dijk (overig 2)", "0611112222"},
                     {"Sanne van Dijk (overig 3)", "0611113333"}},
                    1,
                    0,
                    0},
        // A contact with only an organisation is named by it.
        FixtureCase{"thunderbird.csv",
                    {{"Kees Bos", "0205550101"}, {"Huisartsenpraktijk De Linde", "0205550200"}},
                    2,
                    0,
                    0},
        // Excel's "sep=;" line; a lone "+" is no number.
        FixtureCase{
            "excel_sep.csv",
            {{"José García (overig)", "0205550101"}, {"José García (mobiel)", "0612345678"}},
            2,
            1,
            0}));

// The first line is taken as the header, also in a list that has none: "Receptie" and "200" name
// no number column, so the whole file is refused and Receptie is not lost unnoticed as a header.
// In excel.csv the header that is judged is the line after "sep=;".
TEST(ImportContactsFile, ACsvWhoseHeaderNamesNoNumberIsRefusedInPlainWords) {
    // Roundcube's export, a list without a header, a header of names and e-mail addresses only.
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"roundcube_outlook.csv", ""},
        {"lijst.csv", "Receptie,200\r\nKantine,201\r\n"},
        {"mail.csv", "Name,E-mail Address\r\nAnna,anna@example.org\r\nBas,bas@example.org\r\n"},
        {"excel.csv", "sep=;\r\nNaam;E-mail\r\nAnna;anna@example.org\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        const std::string path = c.bytes.empty() ? test::kData + "/" + c.file : dir.File(c.file);
        if (!c.bytes.empty()) test::WriteFileBytes(path, c.bytes);
        PhonebookGrid grid;
        // An entry already in the directory shows that a refusal changes nothing.
        grid.SetCell(1, 1, "Receptie");
        grid.SetCell(2, 1, "200");
        std::vector<std::string> log;
        try {
            ImportContactsFile(grid, path, [&](const std::string& l) { log.push_back(l); });
            ADD_FAILURE() << "the import succeeded";
        } catch (const NothingImported& e) {
            // The reason tells this failure apart from a file whose header does name a number
            // column but whose rows give no entry. The message differs too, as here the user has
            // to look at the column names and not at the contacts.
            EXPECT_EQ(e.why(), NothingImported::Why::NoNumberColumn);
            EXPECT_EQ(std::string(e.what()),
                      "nothing imported from " + path +
                          ": its first line names no column of telephone numbers (column names "
                          "are read in English, Dutch, German, French, Spanish, Italian); the "
                          "directory is left as it was");
        }
        // A refused header leaves no log line, because no contacts were read and there are no
        // counts to report. A file with a usable header and no entries does log its counts before
        // it fails.
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(grid.Cell(1, 1), "Receptie");
        EXPECT_EQ(grid.Cell(2, 1), "200");
    }
}

// The return value says whether the header was accepted, not whether there were contacts. The
// unknown header gives false, and the callback is not called even once, so a caller need not undo
// anything. An empty text is accepted and gives nothing. "Fax" is accepted as well, since it is
// known as a column of numbers that are not dialable; its row arrives as a contact with an empty
// list of numbers.
TEST(ReadContactsCsv, ARefusedHeaderGivesNoContactAtAll) {
    int given = 0;
    EXPECT_FALSE(ReadContactsCsv("Receptie,200\r\nKantine,201\r\n", [&](Contact&&) { ++given; }));
    EXPECT_EQ(given, 0);
    EXPECT_TRUE(ReadContactsCsv("", [&](Contact&&) { ++given; }));
    EXPECT_TRUE(ReadContactsCsv("Naam,Fax\r\nA,1\r\n", [&](Contact&&) { ++given; }));
    EXPECT_EQ(given, 1);  // a contact without a number
}

// The "sep=" line is recognised with quotes around it, in capitals and with a tab as the
// separator. It is then skipped, so the line below it is the header. In the first text the ","
// inside "Phone,Work" must stay part of that column's name, or the fields of row A would no longer
// line up with the header.
TEST(ReadContactsCsv, ExcelsSeparatorLineNamesTheSeparatorAndIsNoHeader) {
    const struct {
        std::string text;
        std::vector<std::string> numbers;
    } cases[] = {
        // Counted, "," would win on the header; the line says ";".
        {"sep=;\r\nName;Phone,Work;Mobile\r\nA;1;2\r\n", {"1", "2"}},
        {"\"sep=;\"\nName;Phone;Mobile\nA;1;2\n", {"1", "2"}},
        {"SEP=\t\nName\tPhone\nA\t1\n", {"1"}},
        {"sep=,", {}},  // nothing after it
    };
    for (const auto& c : cases) {
        std::vector<std::string> numbers;
        // Collects the numbers of all contacts in one list, so a case can state them without names
        // or kinds.
        for (const Contact& contact : ReadContactsCsv(c.text)) {
            for (const ContactNumber& n : contact.numbers) numbers.push_back(n.text);
        }
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
}

// A telephone word alone does not make a number column. "Telefon für Hörbehinderte" and "TTY/TDD
// Phone" contain one and are still not dialable, and "Phone 1 - Type" describes a number without
// holding it. Nor is "Number" enough, as "Organizational ID Number" shows. Words for the kind do
// not decide either: "Fax geschäftlich" stays a fax, and "Business Street" is no number column at
// all.
TEST(ContactsHeaders, NameAndNumberColumnsInEachLanguage) {
    const struct {
        const char* header;
        HeaderMeaning meaning;
        std::optional<NumberKind> kind;
    } numbers[] = {
        {"Telefon geschäftlich 2", HeaderMeaning::Number, NumberKind::Work},
        {"Mobiltelefon", HeaderMeaning::Number, NumberKind::Mobile},
        {"Telefon privat", HeaderMeaning::Number, NumberKind::Home},
        {"Rückmeldung", HeaderMeaning::Number, NumberKind::Other},
        {"Téléphone 2 (bureau)", HeaderMeaning::Number, NumberKind::Work},
        {"Tél. mobile", HeaderMeaning::Number, NumberKind::Mobile},
        {"Téléphone (domicile)", HeaderMeaning::Number, NumberKind::Home},
        {"Terugbellen", HeaderMeaning::Number, NumberKind::Other},
        {"Radio Phone", HeaderMeaning::Number, NumberKind::Other},
        {"ISDN", HeaderMeaning::Number, NumberKind::Other},
        {"Cellulare", HeaderMeaning::Number, NumberKind::Mobile},
        {"Fax geschäftlich", HeaderMeaning::NotDialable, std::nullopt},
        {"Télécopie (bureau)", HeaderMeaning::NotDialable, std::nullopt},
        {"Telefon für Hörbehinderte", HeaderMeaning::NotDialable, std::nullopt},
        {"TTY/TDD Phone", HeaderMeaning::NotDialable, std::nullopt},
        {"Telex", HeaderMeaning::NotDialable, std::nullopt},
        {"Phone 1 - Type", HeaderMeaning::Other, std::nullopt},
        {"Organizational ID Number", HeaderMeaning::Other, std::nullopt},
        {"E-mail Address", HeaderMeaning::Other, std::nullopt},
        {"Business Street", HeaderMeaning::Other, std::nullopt},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(NumberHeaderMeaning(c.header), c.meaning) << c.header;
        // The kind is checked for number columns only; nullopt in the other rows of the table just
        // fills the field and is not compared.
        if (c.meaning == HeaderMeaning::Number) {
            EXPECT_EQ(KindFromWords(LabelWords(c.header)), c.kind) << c.header;
        }
    }
    // Names are matched in any case, as "nachname" shows. A header that contains another one must
    // not be taken for it: "Prénom" is the given name although it ends in "nom", the family name,
    // and "Weitere Vornamen" holds middle names although "Vorname" is the given name. A number
    // column such as "Telefon" is no part of a name.
    EXPECT_EQ(NamePartOfHeader("Vorname"), NamePart::Given);
    EXPECT_EQ(NamePartOfHeader("nachname"), NamePart::Family);
    EXPECT_EQ(NamePartOfHeader("Nom"), NamePart::Family);
    EXPECT_EQ(NamePartOfHeader("Prénom"), NamePart::Given);
    EXPECT_EQ(NamePartOfHeader("Société"), NamePart::Organisation);
    EXPECT_EQ(NamePartOfHeader("Organization"), NamePart::Organisation);
    EXPECT_EQ(NamePartOfHeader("Weitere Vornamen"), NamePart::Middle);
    EXPECT_EQ(NamePartOfHeader("Telefon"), std::nullopt);
}

}  // namespace
}  // namespace quillet
