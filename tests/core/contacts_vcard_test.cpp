// SPDX-License-Identifier: GPL-3.0-or-later
// The vCard reader on the forms address books write, and the writer's cards.
#include "core/contacts_vcard.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/contacts_import.hpp"
#include "core/cp1252.hpp"
#include "core/vcard_text.hpp"
#include "import_fixture.hpp"

namespace quillet {
namespace {

// Feeds card texts to ReadVCards and filled phonebook grids to VCardText, and compares the results
// with literal expectations. ReadAll turns contacts into Read values, so a name and its numbers
// compare as plain strings; the test on number kinds calls ReadVCards itself because Read drops
// them. Grid cells hold Windows-1252, names in column 1 and numbers in column 2, while card text
// and contacts are UTF-8. The last test joins both directions: grid to cards, to contacts, and
// back to entries.
struct Read {
    std::string name;
    std::vector<std::string> numbers;
};

// Keeps the order of the cards and of the numbers within a card, since the tests compare by
// position.
std::vector<Read> ReadAll(const std::string& text) {
    std::vector<Read> out;
    for (const Contact& c : ReadVCards(text)) {
        Read r{c.name, {}};
        for (const ContactNumber& n : c.numbers) r.numbers.push_back(n.text);
        out.push_back(r);
    }
    return out;
}

using test::FixtureCase;
using test::ImportFixture;

INSTANTIATE_TEST_SUITE_P(
    PhoneExports, ImportFixture,
    testing::Values(
        // UTF-8 whose fold at 75 octets splits a character: read as UTF-8 all the same.
        FixtureCase{"owncloud_folded.vcf",
                    {{"Zoë Anna van der Wiel-Grünewald tot Hoëvelaken en Ærøskøbing-Öztürk",
                      "+31612340001"},
                     {"José García", "+34911234567"}},
                    2,
                    0,
                    0},
        // Android's SIP addresses; an XMPP address is none.
        FixtureCase{"android_sip.vcf",
                    {{"Eva Visser (mobiel)", "0623456789"},
                     {"Eva Visser (overig)", "sip:eva@sip.example.nl"},
                     {"Daan Smit (werk)", "0205550303"},
                     {"Daan Smit (overig)", "sip:daan@pbx.example.nl"},
                     {"Receptie", "sip:200@10.0.0.5"}},
                    3,
                    0,
                    0},
        // Feature phones write names in base64.
        FixtureCase{"featurephone_base64.vcf",
                    {{"Ingrid Bakker-Sørensen", "+31655551111"},
                     {"Lars Ödegaard", "0570612345"},
                     {"Café „De Hoek”", "0301234567"}},
                    3,
                    0,
                    0},
        // A kanji name by the card's own reading, never by Chinese readings of its signs; a
        // Latin name keeps itself beside its SORT-STRING.
        FixtureCase{"japanese.vcf",
                    {{"Yamada Tarou", "09012345678"},
                     {"Satou Hanako", "0312345678"},
                     {"Suzuki Ichirou", "0612345678"},
                     {"Tanaka Yuki", "0451234567"},
                     {"Rene van der Harten", "0205550404"}},
                    5,
                    0,
                    0}));

TEST(ReadVCards, ReadsEachFormOfLineAndValue) {
    const struct {
        const char* what;
        std::string text;
        std::string name;
        std::vector<std::string> numbers;
    } cases[] = {
        {"folded with a blank and a tab",
         "BEGIN:VCARD\r\nFN:Jan\r\n  de\r\n\t Vries\r\nEND:VCARD",
         "Jan de Vries",
         {}},
        {"a formatted name is not split at \";\"",
         "BEGIN:VCARD\nFN:Smit; Jan\nEND:VCARD",
         "Smit; Jan",
         {}},
        {"escapes", "BEGIN:VCARD\nFN:a\\,b\\;c\\\\d\\ne\\x\nEND:VCARD", "a,b;c\\d\ne\\x", {}},
        {"soft break",
         "BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:G=C3=BC=\nnter\nEND:VCARD",
         "Günter",
         {}},
        {"a lone = at the end of a plain line is kept",
         "BEGIN:VCARD\nFN:a=\nTEL:1\nEND:VCARD",
         "a=",
         {"1"}},
        {"quoted-printable as a bare parameter",
         "BEGIN:VCARD\nFN;QUOTED-PRINTABLE;CHARSET=UTF-8:=C5=81=zz\nEND:VCARD",
         "Ł=zz",
         {}},
        {"names and parameters in any case, groups",
         "begin:vcard\nItem1.Fn:x\nITEM2.tel;Type=Cell:06\nend:VCARD",
         "x",
         {"06"}},
        {"given, middle and family name",
         "BEGIN:VCARD\nN: Vries ;Jan;Maria;dr.;\nEND:VCARD",
         "Jan Maria Vries",
         {}},
        {"organisation last",
         "BEGIN:VCARD\nN:;;;;\nORG:Firma\\, BV;Inkoop\nEND:VCARD",
         "Firma, BV",
         {}},
        {"tel: URI with parameters",
         "BEGIN:VCARD\nTEL;VALUE=uri:tel:+31-20-1;ext=2\nTEL:TEL:+1\nEND:VCARD",
         "",
         {"+31-20-1;ext=2", "+1"}},
        {"fax and pager left out",
         "BEGIN:VCARD\nTEL;TYPE=fax:1\nTEL;PAGER:2\nTEL;TYPE=\"voice,fax\":3\nTEL:4\nEND:VCARD",
         "",
         {"4"}},
        {"a card without END ends at the next BEGIN and at the end of the file",
         "BEGIN:VCARD\nFN:a\nBEGIN:VCARD\nFN:b\n",
         "a",
         {}},
        {"a colon inside a quoted parameter",
         "BEGIN:VCARD\nTEL;TYPE=\"a:b\";VALUE=uri:tel:5\nEND:VCARD",
         "",
         {"5"}},
    };
    for (const auto& c : cases) {
        const std::vector<Read> read = ReadAll(c.text);
        ASSERT_FALSE(read.empty()) << c.what;
        EXPECT_EQ(read[0].name, c.name) << c.what;
        EXPECT_EQ(read[0].numbers, c.numbers) << c.what;
    }
}

TEST(ReadVCards, IgnoresLinesOutsideCards) {
    EXPECT_TRUE(ReadAll("FN:los\nTEL:1\n").empty());
    // The empty second card still counts as a contact, hence two results.
    const auto read = ReadAll("junk\nBEGIN:VCARD\nFN:a\nEND:VCARD\nTEL:9\nBEGIN:VCARD\nEND:VCARD");
    ASSERT_EQ(read.size(), 2u);
    // The TEL:9 between the cards must not be added to the card that has already ended.
    EXPECT_EQ(read[0].numbers, std::vector<std::string>{});
}

TEST(ReadVCards, ReadsUtf16AndWindows1252Files) {
    // FF FE is the byte order mark of little-endian UTF-16, so the loop writes each character's
    // low byte first and then a zero byte.
    std::string utf16 = "\xFF\xFE";
    // The CHARSET parameter must not cause a second decoding: the text has already been converted
    // from UTF-16 as a whole.
    for (char c : std::string("BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-2:Zo\xEB\r\nEND:VCARD\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(ReadAll(utf16).at(0).name, "Zoë");
    // Without a byte order mark, and with 0xEB before a line break being invalid UTF-8, the file
    // is read as Windows-1252.
    EXPECT_EQ(ReadAll("BEGIN:VCARD\nFN:Zo\xEB\nEND:VCARD").at(0).name, "Zoë");
}

// Parameters that say nothing (empty, repeated, unknown types) neither hide a kind that is
// named among them nor make one up.
TEST(ReadVCards, EmptyAndRepeatedParametersKeepTheKind) {
    const struct {
        const char* head;
        // No value means that the number itself must be left out. FAX wins over CELL that way, but
        // the quoted "FAX;Z" is one unknown parameter and leaves CELL to decide.
        std::optional<NumberKind> kind;
    } cases[] = {
        {"TEL;;;;;;", NumberKind::Other},
        {"TEL;;;CELL;;;", NumberKind::Mobile},
        {"TEL;TYPE=,,voice,,work,;PREF;PREF", NumberKind::Work},
        {"TEL;X;Y;\"FAX;Z\";CELL", NumberKind::Mobile},
        {"TEL;X;FAX;CELL;CELL", std::nullopt},
        {"TEL;TYPE=\"home,cell\"", NumberKind::Mobile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::vector<Contact> read =
            ReadVCards("BEGIN:VCARD\nFN:A\n" + std::string(c.head) + ":0201\nEND:VCARD\n");
        // A card whose only number is a fax still yields a contact, just one without numbers.
        ASSERT_EQ(read.size(), 1u);
        if (!c.kind) {
            EXPECT_TRUE(read[0].numbers.empty());
            continue;
        }
        ASSERT_EQ(read[0].numbers.size(), 1u);
        EXPECT_EQ(read[0].numbers[0].kind, *c.kind);
    }
}

TEST(VCardText, WritesOneCardPerEntryWithANumber) {
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(1, 1, "Jansen, Jan; \\ B\xE9");
    grid.SetCell(2, 1, "+3120");
    // A name without a number gets no card, while entry 3, a number without a name, gets one with
    // empty FN and N lines.
    grid.SetCell(1, 2, "Alleen naam");
    grid.SetCell(2, 3, "200");
    EXPECT_EQ(VCardText(grid),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jansen\\, Jan\\; \\\\ B\xC3\xA9\r\n"
              "N:Jansen\\, Jan\\; \\\\ B\xC3\xA9;;;;\r\nTEL;TYPE=VOICE:+3120\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nN:;;;;\r\nTEL;TYPE=VOICE:200\r\n"
              "END:VCARD\r\n");
}

TEST(VCardText, FoldsAt75OctetsWithoutSplittingACharacter) {
    const struct {
        std::string name;             // Windows-1252
        // "FN:" and 200 letters are 203 octets: 72 letters fill the first line, 74 follow the
        // fold's blank on the second, and 54 remain, with their blank 55. In the other case 44
        // octets leave room for 15 two-octet characters, which gives 74 because a 16th would need
        // 76.
        std::vector<std::size_t> fn;  // octets of the FN line and its continuations
    } cases[] = {
        // Plain letters fill each line to the limit: a first line and continuations of 75.
        {std::string(200, 'a'), {75, 75, 55}},
        // "\xE9" is two octets in UTF-8; a cut never falls between them.
        {std::string(41, 'a') + std::string(60, '\xE9'), {74, 75, 17}},
    };
    for (const auto& c : cases) {
        PhonebookGrid grid;
        grid.SetCell(1, 1, c.name);
        grid.SetCell(2, 1, "1");
        const std::string text = VCardText(grid);
        std::vector<std::size_t> fn;
        std::size_t start = text.find("FN:");
        // The first line is taken as it is; after that only lines that start with the fold's blank
        // belong to FN. If "FN:" is not found, start is npos, the loop is skipped and the
        // comparison below fails.
        while (start < text.size() && (fn.empty() || text[start] == ' ')) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            fn.push_back(end - start);
            // A continuation never starts with a UTF-8 continuation byte.
            if (fn.size() > 1) {
                // Octets of the form 10xxxxxx continue a UTF-8 character; start + 1 steps over the
                // fold's blank.
                EXPECT_NE(static_cast<unsigned char>(text[start + 1]) & 0xC0, 0x80);
            }
            start = end + 2;
        }
        EXPECT_EQ(fn, c.fn) << c.name.size();
        EXPECT_EQ(ReadVCards(text).at(0).name, Cp1252ToUtf8(c.name));
    }
}

TEST(VCardText, ImportingItGivesBackEveryEntryWithANumber) {
    PhonebookGrid grid;
    grid.InitLayout();
    // Six rows give four entries: "Zonder nummer" has no number to write, and the second
    // "Receptie" is dropped on import and counted as a duplicate. The semicolon in the third name
    // comes back as a comma.
    const char* rows[][2] = {{"Receptie", "200"},          {"", "201"},
                             {"M\xFCller; Hans", "+4989"}, {"Zonder nummer", ""},
                             {"Receptie", "200"},          {"\x80 \x93x\x94", "*31#"}};
    for (int r = 0; r < 6; ++r) {
        grid.SetCell(1, r + 1, rows[r][0]);
        grid.SetCell(2, r + 1, rows[r][1]);
    }
    ImportReport report;
    const auto entries = EntriesFromContacts(ReadVCards(VCardText(grid)), report);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Receptie", "200"}, {"", "201"}, {"M\xFCller, Hans", "+4989"}, {"\x80 \x93x\x94", "*31#"}};
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].number, expected[i].second);
    }
    EXPECT_EQ(report.duplicates, 1);
}

TEST(VCardText, ValuesAsTheWritersEncodeThem) {
    EXPECT_EQ(DecodeBase64("SW5ncmlk IEJha2tlcg=="), "Ingrid Bakker");
    EXPECT_EQ(DecodeBase64("QQ"), "A");         // without padding
    EXPECT_EQ(DecodeBase64("QUJD!RA"), "ABC");  // stops at a character outside the alphabet
    EXPECT_EQ(DecodeBase64(""), "");
    const struct {
        const char* value;
        bool uri;
        const char* number;
    } tels[] = {
        {"tel:+31-20-1;ext=12", false, "+31-20-1;ext=12"},
        {"+31-20-1;phone-context=example.org;EXT=7", true, "+31-20-1;EXT=7"},
        {"tel:7042;phone-context=example.org", false, "7042"},
        {" 1-800-FLOWERS x12 ", false, "1-800-FLOWERS x12"},  // whole, for the number rules
    };
    for (const auto& t : tels) EXPECT_EQ(TelNumber(t.value, t.uri), t.number) << t.value;
    EXPECT_EQ(SipAddress(" eva@sip.example.nl ", false), "sip:eva@sip.example.nl");
    EXPECT_EQ(SipAddress("SIP:eva@sip.example.nl", true), "SIP:eva@sip.example.nl");
    EXPECT_EQ(SipAddress("xmpp:eva@example.nl", true), "");
}

TEST(VCardText, UnfoldedLinesDecideUtf8) {
    const struct {
        std::string text;
        bool utf8;
    } cases[] = {
        {"FN:Ren\xC3\r\n \xA9"
         "e\r\n",
         true},  // a fold inside "é"
        {"FN:Ren\xE9"
         "e\r\n",
         false},  // Windows-1252
        {"FN;CHARSET=ISO-8859-1:Ren\xE9"
         "e\r\nN:Jos\xC3\xA9\r\n",
         true},                               // its own set
        {"FN:Ren\xC3\r\nN:\xA9\r\n", false},  // split without a fold
    };
    for (const auto& c : cases) EXPECT_EQ(UnfoldedIsUtf8(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace quillet
