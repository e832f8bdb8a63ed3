// SPDX-License-Identifier: GPL-3.0-or-later
// The directory page as a browser reads it: quoting styles, character references, control
// characters, the model text and each field's maxlength.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/character_references.hpp"
#include "core/directory_page.hpp"

namespace quillet {
namespace {

// A 100-entry page; entries in `inputs` get that input markup, the others an ordinary one.
std::string PageWith(const std::map<int, std::string>& inputs,
                     const std::string& model = "SPA922") {
    // The model goes in the title, outside the field values, which is where the model tests need
    // it to be found.
    std::string page = "<html><head><title>" + model + "</title></head><body><table>\n";
    for (int n = 1; n <= 100; ++n) {
        const auto custom = inputs.find(n);
        // The number, a dot and a new cell form the marker of an entry; the input that belongs to
        // it follows directly.
        page += "<tr><td>" + std::to_string(n) + ".<td>";
        // An ordinary entry can be told by its number: entry 6 has the field name "5006", the name
        // "Naam 6" and the number "206". The tests use this to see that the neighbours of an odd
        // entry kept their own values.
        page += custom != inputs.end()
                    ? custom->second
                    : "<input name=\"" + std::to_string(5000 + n) + "\" value=\"n=Naam " +
                          std::to_string(n) + ";p=" + std::to_string(200 + n) + "\" maxlength=63>";
        page += "\n";
    }
    return page + "</table></body></html>";
}

// Reads a page as it is constructed and keeps the grid, the form and the result together. Each
// Read starts with a fresh grid and form, so nothing carries over from one case to the next.
struct Read {
    PhonebookGrid grid;
    PhoneForm form;
    bool ok = false;
    explicit Read(const std::string& page, bool namesOnly = false) {
        ok = ApplyDirectoryPage(page, grid, form, namesOnly, {});
    }
};

// The results are Windows-1252 bytes, so "&euro;" gives the single byte 80. Decoding goes over the
// text once: "&amp;amp;" becomes "&amp;" and is not decoded again. In "&&amp;" the first "&" stays
// and the second still starts a reference.
TEST(PageMarkupTest, CharacterReferencesDecodeAsInABrowser) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A character without a byte of its own gives one "?", so the six references in that case give
    // six. The last of them has too many digits for any integer type in common use and must not
    // wrap round to a valid character.
    const std::vector<Case> cases = {
        {"A&amp;B", "A&B"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"Caf&eacute; M&uuml;ller &Eacute;", "Caf\xe9 M\xfcller \xc9"},
        {"&nbsp;&yuml;&euro;&trade;&hellip;&OElig;&Yuml;", "\xa0\xff\x80\x99\x85\x8c\x9f"},
        {"&#65;&#x42;&#X43;&#0068;", "ABCD"},
        // The ";" of a numeric reference may be left out, as a browser allows.
        {"&#65B", "AB"},
        // 128..159 are Windows-1252 bytes in a browser too.
        {"&#128;&#x96;&#159;", "\x80\x96\x9f"},
        {"&#233;&#x20AC;", "\xe9\x80"},
        // Characters outside Windows-1252, and what a browser turns into U+FFFD.
        {"&#x3B1;&#12354;&#0;&#xD800;&#x110000;&#99999999999999999999;", "??????"},
        // Unknown, unfinished or case-changed names stay as they stand.
        {"&alpha; &bogus; &amp &AMP; &Amp; & &; &#; &#x; &#xG;",
         "&alpha; &bogus; &amp &AMP; &Amp; & &; &#; &#x; &#xG;"},
        {"&amp;amp;", "&amp;"},
        {"&&amp;", "&&"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCharacterReferences(c.text), c.expected) << c.text;
    }
}

TEST(PageMarkupTest, AttributeQuotingAsInABrowser) {
    struct Case {
        const char* what;
        std::string page;
        std::optional<std::string> name;
        std::optional<std::string> value;
    };
    const std::vector<Case> cases = {
        {"double quotes", "<input name=\"5001\" value=\"n=A;p=1\">", "5001", "n=A;p=1"},
        {"single quotes", "<input name='5001' value='n=A \"B\";p=1'>", "5001", "n=A \"B\";p=1"},
        {"double holds single", "<input value=\"n=O'Brien;p=1\">", {}, "n=O'Brien;p=1"},
        {"unquoted", "<input name=5001 value=n=A;p=1>", "5001", "n=A;p=1"},
        {"unquoted before line end", "<input value=n=A;p=1\nname=x>", "x", "n=A;p=1"},
        {"blanks after =", "<input value= \t\"n=A;p=1\">", {}, "n=A;p=1"},
        // Another spelling of the same markup: the value is read all the same.
        {"upper case", "<INPUT NAME=\"x\" VALUE=\"n=A;p=1\">", "x", "n=A;p=1"},
        {"mixed case", "<input Value=\"n=A;p=1\" nAmE=x>", "x", "n=A;p=1"},
        {"blanks around =", "<input name = \"x\" value\t=\r\n'n=A;p=1'>", "x", "n=A;p=1"},
        {"empty quoted", "<input value=\"\" name=x>", "x", ""},
        {"empty single", "<input value='' name=x>", "x", ""},
        {"no =", "<input value name=x>", "x", ""},
        {"first counts", "<input value=\"n=A;p=1\" VALUE=\"n=B;p=2\">", {}, "n=A;p=1"},
        {"not in another name", "<input data-value=\"n=A;p=1\" name=x>", "x", {}},
        {"not in another value", "<input title=\"value=n=A;p=1\">", {}, {}},
        // Any length: the page itself is bounded.
        {"unquoted 100", "<input value=" + std::string(100, 'u') + ">", {}, std::string(100, 'u')},
        {"single 100", "<input value='" + std::string(100, 's') + "'>", {}, std::string(100, 's')},
        {"double 5000",
         "<input value=\"" + std::string(5000, 'd') + "\">",
         {},
         std::string(5000, 'd')},
    };
    for (const auto& c : cases) {
        const std::optional<InputAttributes> input = ReadInputTag(c.page);
        ASSERT_TRUE(input) << c.what;
        EXPECT_EQ(input->name, c.name) << c.what;
        EXPECT_EQ(input->value, c.value) << c.what;
    }
    // Tags that cannot be read.
    for (const std::string page : {"<input value='n=A;p=1>", "<input value=n=A;p=1",
                                   "<input value=\"n=A;p=1\"", "<span value=\"n=A;p=1\">", ""}) {
        EXPECT_FALSE(ReadInputTag(page)) << page;
    }
}

TEST(PageMarkupTest, AFieldNameIsTheNameAttributeOfTheEntrysInput) {
    struct Case {
        const char* what;
        std::string entry;  // the markup after entry 5's marker
        std::string fieldName;
    };
    const std::vector<Case> cases = {
        {"plain", "<input name=\"x5\" value=\"n=A;p=1\">", "x5"},
        {"letter case", "<INPUT Name=x5 VALUE=\"n=A;p=1\">", "x5"},
        {"after other attributes", "<input type=text id=\"f\" size=40 name='x5' value=\"\">", "x5"},
        {"blanks around =", "<input name = \"x5\" value=\"\">", "x5"},
        {"self-closing", "<input value=\"\" name=\"x5\"/>", "x5"},
        {"unquoted keeps a slash", "<input value=\"\" name=x5/>", "x5/"},
        // Without a name of its own, the old reader took entry 6's.
        {"only an id", "<input id=\"x5\" value=\"n=A;p=1\">", ""},
        {"another attribute ends in name", "<input data-name=\"x5\" value=\"\">", ""},
        {"name= inside the value", "<input value=\"n=A name=x5;p=1\">", ""},
        {"name= before the input", "<span name=\"x5\"></span><input value=\"\">", ""},
        {"a name without a value", "<input name value=\"x5\">", ""},
        {"empty name", "<input name=\"\" value=\"\">", ""},
        {"100 characters", "<input value=\"\" name=\"" + std::string(100, 'n') + "\">", ""},
        {"cut to ten", "<input value=\"\" name=\"" + std::string(99, 'n') + "\">",
         std::string(10, 'n')},
        {"first input counts", "<input type=hidden value=\"\"><input name=x5>", ""},
        {"<inputs is another element", "<inputs name=x5><input name=y5 value=\"\">", "y5"},
    };
    for (const auto& c : cases) {
        const Read read(PageWith({{5, c.entry}}));
        EXPECT_TRUE(read.ok) << c.what;
        EXPECT_EQ(read.form.fieldNames[5], c.fieldName) << c.what;
        // The entry after it keeps its own name: a name is never taken from a later entry.
        EXPECT_EQ(read.form.fieldNames[6], "5006") << c.what;
    }
}

// An entry whose input cannot be read, or has no value, is no empty entry: read as one, a write
// would find nothing to protect and post an empty directory over the telephone's.
TEST(PageMarkupTest, AnEntryWhoseInputCannotBeReadStopsTheRead) {
    const struct {
        const char* what;
        std::string entry;  // the markup after entry 5's marker
    } cases[] = {
        {"no input", "<span name=\"x5\">n=A;p=1</span>"},
        {"quote never closes", "<input name=\"x5 value=\"n=A;p=1>"},
        {"no value", "<input name=\"x5\">"},
        {"the value in a later input", "<input name=\"x5\"><input value=\"n=A;p=1\">"},
    };
    for (const auto& c : cases) {
        for (const bool namesOnly : {false, true}) {
            PhonebookGrid grid;
            PhoneForm form;
            std::vector<std::string> log;
            EXPECT_FALSE(ApplyDirectoryPage(PageWith({{5, c.entry}}), grid, form, namesOnly,
                                            [&](const std::string& line) { log.push_back(line); }))
                << c.what;
            EXPECT_EQ(log, std::vector<std::string>{"Cannot read 5"}) << c.what;
            EXPECT_EQ(grid.Cell(1, 1), "") << "the grid is left as it was";
        }
    }
    // Entry 100's input, the last in the page, cannot be read either.
    std::string page = PageWith({});
    page.erase(page.rfind("maxlength=63>"));
    PhonebookGrid grid;
    PhoneForm form;
    std::vector<std::string> log;
    EXPECT_FALSE(ApplyDirectoryPage(page, grid, form, false,
                                    [&](const std::string& line) { log.push_back(line); }));
    EXPECT_EQ(log, std::vector<std::string>{"Cannot read 100"});
}

// A page in another valid spelling of the same markup is read, not taken for an empty telephone.
TEST(PageMarkupTest, OtherSpellingsOfTheValueFillTheGrid) {
    const std::vector<std::string> spellings = {
        "<INPUT NAME=\"x%\" VALUE=\"n=N%;p=%\">",
        "<input name = \"x%\" value = \"n=N%;p=%\">",
        "<input name=\"x%\" Value=\"n=N%" + std::string(120, 'l') + ";p=%\">",
    };
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        std::map<int, std::string> inputs;
        for (int n = 1; n <= 100; ++n) {
            std::string input = spelling;
            for (size_t at = input.find('%'); at != std::string::npos; at = input.find('%'))
                input.replace(at, 1, std::to_string(n));
            inputs[n] = input;
        }
        const Read read(PageWith(inputs));
        ASSERT_TRUE(read.ok);
        for (const int n : {1, 2, 99, 100}) {
            EXPECT_EQ(read.form.fieldNames[static_cast<size_t>(n)], "x" + std::to_string(n));
            EXPECT_TRUE(read.grid.Cell(1, n).starts_with("N" + std::to_string(n))) << n;
            EXPECT_EQ(read.grid.Cell(2, n), std::to_string(n)) << n;
        }
    }
}

// Both styles must fill the grid alike. An unquoted value ends at the first blank, so the names
// are "N1" to "N100" here, without the blank that the ordinary "Naam 1" has.
TEST(PageMarkupTest, UnquotedAndSingleQuotedPagesFillTheGrid) {
    for (const char* quote : {"", "'"}) {
        // Adds the quote in use to a failure message, since the checks below look the same for
        // both styles.
        SCOPED_TRACE(quote);
        std::map<int, std::string> inputs;
        for (int n = 1; n <= 100; ++n) {
            inputs[n] = std::string("<input class=input name=") + quote + "x" + std::to_string(n) +
                        quote + " value=" + quote + "n=N" + std::to_string(n) +
                        ";p=" + std::to_string(n) + quote + " maxlength=" + quote + "31" + quote +
                        ">";
        }
        const Read read(PageWith(inputs));
        // Stops here if the page was not read, which saves hundreds of failures that say the same.
        ASSERT_TRUE(read.ok);
        for (int n = 1; n <= 100; ++n) {
            EXPECT_EQ(read.form.fieldNames[static_cast<size_t>(n)], "x" + std::to_string(n));
            EXPECT_EQ(read.grid.Cell(1, n), "N" + std::to_string(n));
            EXPECT_EQ(read.grid.Cell(2, n), std::to_string(n));
            EXPECT_EQ(read.form.maxLengths[static_cast<size_t>(n)], 31);
        }
    }
}

// References are decoded before the value is split, so "&#59;" ends a name as a typed ";" does:
// "A&#59;B;p=1" gives the name "A". Control characters then turn into one blank each, hence two
// blanks for CR LF. A NUL is already "?" by then and is not blanked. The number is all that
// follows ";p=", including a later ";r=3".
TEST(PageMarkupTest, EntryValuesAreDecodedBlankedAndSplit) {
    struct Case {
        const char* what;
        std::string value;
        std::string name;
        std::string number;
    };
    const std::vector<Case> cases = {
        {"ampersand", "n=A&amp;B;p=1", "A&B", "1"},
        {"accents", "n=Caf&eacute; &#252;;p=&#43;31", "Caf\xe9 \xfc", "+31"},
        {"CR LF in the name", "n=Jan\r\nJansen;p=201", "Jan  Jansen", "201"},
        {"encoded line break", "n=Jan&#13;&#10;Jansen;p=2&#9;01", "Jan  Jansen", "2 01"},
        {"NUL reference", "n=A&#0;B;p=1", "A?B", "1"},
        {"encoded ; ends the name", "n=A&#59;B;p=1", "A", "1"},
        {"name holds p=", "n=Ap=1;p=2", "Ap=1", "2"},
        {"ring tone kept", "n=Jan;p=201;r=3", "Jan", "201;r=3"},
    };
    // All cases share one page. They count from 0 and entries from 1, so case i is entry i + 1,
    // here and in the checks below.
    std::map<int, std::string> inputs;
    for (size_t i = 0; i < cases.size(); ++i) {
        inputs[static_cast<int>(i) + 1] = "<input name=\"x\" value=\"" + cases[i].value + "\">";
    }
    const Read read(PageWith(inputs));
    ASSERT_TRUE(read.ok);
    for (size_t i = 0; i < cases.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        EXPECT_EQ(read.grid.Cell(1, n), cases[i].name) << cases[i].what;
        EXPECT_EQ(read.grid.Cell(2, n), cases[i].number) << cases[i].what;
    }
    // The entries after the odd ones are where they belong.
    for (int n = static_cast<int>(cases.size()) + 1; n <= 100; ++n) {
        EXPECT_EQ(read.grid.Cell(1, n), "Naam " + std::to_string(n));
    }
}

TEST(PageMarkupTest, ModelIsToldOutsideTheFieldValues) {
    struct Case {
        const char* what;
        std::string page;
        bool spa50x;
    };
    const std::string reserve = "<input name=\"x\" value=\"n=SPA502G reserve;p=1\">";
    const std::vector<Case> cases = {
        {"in the title", PageWith({}, "SPA502G"), true},
        {"only in an entry", PageWith({{7, reserve}}), false},
        {"in a single-quoted entry", PageWith({{7, "<input value='n=SPA50;p=1'>"}}), false},
        {"in an unquoted entry", PageWith({{7, "<input value=n=SPA50;p=1>"}}), false},
        {"in another spelling", PageWith({{7, "<INPUT VALUE = \"n=SPA502G;p=1\">"}}), false},
        {"entry and title", PageWith({{7, reserve}}, "SPA502G"), true},
        {"after an unclosed value", "<input value=\"n=x;p=1> SPA502G", false},
        {"split by a value", "SPA<input value=\"\">50", false},
        {"right after a value", "<input value=\"\">SPA50", true},
        {"no values", "SPA504G", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageIsSpa50x(c.page), c.spa50x) << c.what;
        const Read read(c.page, true);
        EXPECT_EQ(read.form.isSpa50x, c.spa50x) << c.what;
    }
}

// The length is read from the leading digits, after any blanks: " 25" gives 25 and "12ab" gives
// 12. With no digit at that place, as in "-5", or without the attribute it is 0, so 0 means that
// no length is known.
TEST(PageMarkupTest, EachEntrysMaxLengthIsCaptured) {
    struct Case {
        const char* what;
        std::string input;
        int maxLength;
    };
    const std::vector<Case> cases = {
        {"unquoted", "<input name=x value=\"\" maxlength=63>", 63},
        {"quoted", "<input maxlength=\"40\" name=x value=\"\">", 40},
        {"single quoted", "<input name=x maxlength=' 25' value=\"\">", 25},
        {"digits then junk", "<input name=x value=\"\" maxlength=\"12ab\">", 12},
        {"absent", "<input name=x value=\"\">", 0},
        {"not a number", "<input name=x value=\"\" maxlength=\"-5\">", 0},
        {"empty", "<input name=x value=\"\" maxlength=\"\">", 0},
    };
    std::map<int, std::string> inputs;
    for (size_t i = 0; i < cases.size(); ++i) inputs[static_cast<int>(i) + 1] = cases[i].input;
    // The lengths belong to the form and not to the grid, so they have to be there in both modes.
    for (const bool namesOnly : {false, true}) {
        const Read read(PageWith(inputs), namesOnly);
        ASSERT_TRUE(read.ok);
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(read.form.maxLengths[i + 1], cases[i].maxLength) << cases[i].what;
        }
        // The cases take up only the first entries; entry 100 still has the ordinary input with
        // its maxlength of 63.
        EXPECT_EQ(read.form.maxLengths[100], 63);
    }
    // A number too large for an int is held at 1,000,000 and does not overflow.
    EXPECT_EQ(ParseMaxLength("99999999999999999999"), 1000000);
}

}  // namespace
}  // namespace quillet
