// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_directory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/character_references.hpp"
#include "core/directory_page.hpp"
#include "core/form_body.hpp"
#include "sim_options.hpp"

namespace quillet::sim {
namespace {

// Checks the simulated telephone's directory code against the program's own reader and writer. A
// page from RenderDirectoryPage goes through ApplyDirectoryPage, and a body from BuildFormBody
// goes through ApplyFormPost; in both directions the entries of TrickyEntries must survive.
// Smaller tests pin the parts on that path: field names, markup escapes, form decoding and the
// splitting of entry texts. The last two tests cover the command line and compare the help text
// with the manual page and the parser.
constexpr Model kModels[] = {Model::Spa922, Model::Spa502G};

// Column 1 holds the name and column 2 the number. The entries carry what a round trip can spoil:
// bytes above 0x7F, the characters =, % and + that form encoding uses itself, a number without a
// name, and the last row, 100. Rows 5 to 99 stay unset.
PhonebookGrid TrickyEntries() {
    PhonebookGrid grid;
    grid.InitLayout();
    grid.SetCell(1, 1, "Jan de Vries");
    grid.SetCell(2, 1, "201");
    grid.SetCell(1, 2, "Ren\xe9 M\xfcller \x80");
    grid.SetCell(2, 2, "+31 20 555 0147");
    grid.SetCell(1, 3, "A=B % +C");
    grid.SetCell(2, 3, "101@10.0.0.1");
    grid.SetCell(2, 4, "only a number");
    grid.SetCell(1, 100, "Laatste");
    grid.SetCell(2, 100, "100");
    return grid;
}

TEST(SimDirectoryTest, FieldNamesAreDistinctDigitCodesPerModel) {
    std::set<std::string> all;
    for (const Model model : kModels) {
        const size_t digits = model == Model::Spa922 ? 4 : 5;
        // At least one name must be lower than the one before it. With names in rising order, code
        // that sorted the fields by name would pass unnoticed.
        bool inEntryOrder = true;
        for (int n = 1; n <= 100; ++n) {
            const std::string name = FieldName(model, n);
            EXPECT_EQ(name.size(), digits) << name;
            EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
            EXPECT_EQ(EntryOfField(model, name), n);
            // The insert reports false for a name already in the set, so a code shared by two
            // entries fails at once.
            EXPECT_TRUE(all.insert(name).second) << "field name used twice: " << name;
            if (n > 1 && std::stoi(name) < std::stoi(FieldName(model, n - 1))) {
                inEntryOrder = false;
            }
        }
        EXPECT_FALSE(inEntryOrder);
        // Entries count from 1, which leaves 0 free to mean that no entry has this field.
        EXPECT_EQ(EntryOfField(model, "1234"), 0);
        EXPECT_EQ(EntryOfField(model, ""), 0);
    }
}

TEST(SimDirectoryTest, PageReadsBackThroughTheProgramsReader) {
    const PhonebookGrid entries = TrickyEntries();
    for (const Model model : kModels) {
        SCOPED_TRACE(std::string(ModelName(model)));
        const std::string page = RenderDirectoryPage(model, entries);
        PhonebookGrid grid;
        PhoneForm form;
        // The rest of the test reads grid and form, so there is no point in going on after a page
        // that was not understood.
        ASSERT_TRUE(ApplyDirectoryPage(page, grid, form, false, {}));
        EXPECT_EQ(form.isSpa50x, model == Model::Spa502G);
        const FieldNameArray& names = form.fieldNames;
        for (int n = 1; n <= 100; ++n) {
            // The array is indexed by entry number, from 1 to 100, not from 0.
            EXPECT_EQ(names[static_cast<size_t>(n)], FieldName(model, n));
            // An entry with only a number is shown as "n=;p=NUMBER".
            EXPECT_EQ(grid.Cell(1, n), entries.Cell(1, n)) << n;
            EXPECT_EQ(grid.Cell(2, n), entries.Cell(2, n)) << n;
        }
        // Row 7 is unset in TrickyEntries, so it shows the bare markup of a row, with the default
        // maxlength.
        EXPECT_NE(page.find("<tr><td>7.<td>&nbsp;<input class=\"inputc\" size=\"40\" name=\"" +
                            FieldName(model, 7) + "\" value=\"\" maxlength=63>\n"),
                  std::string::npos);
        // The page gives the form's target relative to itself, without the leading slash of
        // FormPath: "/pdir.spa" appears as "pdir.spa".
        EXPECT_NE(page.find("action=\"" + FormPath(model).substr(1) + "\""), std::string::npos);
    }
}

TEST(SimDirectoryTest, ValuesAreWrittenWithCharacterReferences) {
    // The apostrophe stays as it is; the values stand between double quotes, which it cannot end.
    EXPECT_EQ(EscapeMarkup("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
    PhonebookGrid entries;
    entries.SetCell(1, 1, "Smit & Zn \"BV\"");
    entries.SetCell(2, 1, "<1>");
    const std::string page = RenderDirectoryPage(Model::Spa922, entries);
    // The whole entry text is escaped, number included. Of the two semicolons in a row, the first
    // ends the reference &quot; and the second belongs to the mark ;p= before the number.
    EXPECT_NE(page.find("value=\"n=Smit &amp; Zn &quot;BV&quot;;p=&lt;1&gt;\""), std::string::npos);
}

TEST(SimDirectoryTest, FormComponentsDecodeLikeABrowserSentThem) {
    // A plus sign turns into a space, while %2B gives a real plus. An escape that is cut short or
    // not hexadecimal stays as written, as in "%4". Decoded bytes are not checked as UTF-8. The
    // zero byte needs the constructor with a length, because a string built from a literal would
    // end before it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"n%3DJan+Jansen%3Bp%3D201", "n=Jan Jansen;p=201"},
        {"%2B31+20", "+31 20"},
        {"%e9%E9%80%ff", "\xe9\xe9\x80\xff"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%", "%zz%"},
        {"%00", std::string(1, '\0')},
        {"", ""},
    };
    for (const auto& [encoded, decoded] : cases) {
        EXPECT_EQ(DecodeFormComponent(encoded), decoded) << encoded;
    }
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // Splitting comes before decoding and uses the first equals sign. So "d=x=y" gives the value
    // "x=y", and in "e%3D=%26" the encoded sign ends up in the name "e=". Nothing between two &
    // signs gives no field.
    EXPECT_EQ(DecodeFormBody("a=1&b=&c&&d=x=y&e%3D=%26"),
              (Fields{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "x=y"}, {"e=", "&"}}));
    EXPECT_EQ(DecodeFormBody(""), Fields{});
}

TEST(SimDirectoryTest, PostedEntryTextsSplitAtTheLastNumberMark) {
    struct Case {
        std::string text, name, number;
    };
    // The last mark decides, so "n=A;p=1;p=2" gives the name "A;p=1" and the number "2": a name
    // may contain the mark.
    const std::vector<Case> cases = {
        {"n=Jan;p=201", "Jan", "201"}, {"", "", ""},           {"n=;p=123", "", "123"},
        {"n=Piet;p=", "Piet", ""},     {"n=Piet", "Piet", ""}, {"n=A;p=1;p=2", "A;p=1", "2"},
        {"n=A=B;p=x", "A=B", "x"},
    };
    for (const auto& c : cases) {
        const StoredEntry e = ParseEntryText(c.text);
        EXPECT_EQ(e.name, c.name) << c.text;
        EXPECT_EQ(e.number, c.number) << c.text;
    }
}

TEST(SimDirectoryTest, TheProgramsFormBodyStoresEveryEntry) {
    const PhonebookGrid sent = TrickyEntries();
    for (const Model model : kModels) {
        FieldNameArray names;
        // Builds the array that reading a page of this model would have filled.
        for (int n = 1; n <= 100; ++n) names[static_cast<size_t>(n)] = FieldName(model, n);
        PhonebookGrid phone;
        // No sent row has the name "old", so a row the post skipped would keep it and fail the
        // comparison below.
        for (int n = 1; n <= 100; ++n) phone.SetCell(1, n, "old");
        const int changed = ApplyFormPost(model, BuildFormBody(sent, names), phone);
        EXPECT_EQ(changed, 100);
        for (int n = 1; n <= 100; ++n) {
            // A row without a name is posted, and so stored, as an empty entry.
            const bool named = !sent.Cell(1, n).empty();
            EXPECT_EQ(phone.Cell(1, n), sent.Cell(1, n)) << n;
            // Row 4 is where this counts: its number is sent by no field and must be gone from the
            // telephone.
            EXPECT_EQ(phone.Cell(2, n), named ? sent.Cell(2, n) : "") << n;
        }
    }
}

TEST(SimDirectoryTest, PostChangesOnlyKnownFields) {
    PhonebookGrid phone;
    phone.SetCell(1, 1, "Blijft");
    phone.SetCell(1, 2, "Weg");
    // Four fields, of which two count: 9999 belongs to no entry and the third carries a name of
    // the other model. The remaining two empty entry 2 and fill entry 4.
    const std::string body = "9999=n%3DX%3Bp%3D1&" + FieldName(Model::Spa922, 2) + "=&" +
                             FieldName(Model::Spa502G, 3) + "=n%3DY%3Bp%3D2&" +
                             FieldName(Model::Spa922, 4) + "=n%3DNieuw%3Bp%3D4";
    EXPECT_EQ(ApplyFormPost(Model::Spa922, body, phone), 2);
    // Entry 1 is not in the body at all, and a missing field leaves its entry alone.
    EXPECT_EQ(phone.Cell(1, 1), "Blijft");
    EXPECT_EQ(phone.Cell(1, 2), "");
    EXPECT_EQ(phone.Cell(1, 3), "");
    EXPECT_EQ(phone.Cell(1, 4), "Nieuw");
    EXPECT_EQ(phone.Cell(2, 4), "4");
}

TEST(SimOptionsTest, ParsesTheCommandLine) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions(
        {"--port", "8922", "--bind", "0.0.0.0", "--model", "SPA502G", "--directory", "d.qlf",
         "--user", "admin", "--password", "geheim", "--fault", "stall-mid-body"},
        o, error));
    EXPECT_EQ(o.port, 8922);
    EXPECT_EQ(o.bind, "0.0.0.0");
    EXPECT_EQ(o.model, Model::Spa502G);
    EXPECT_EQ(o.directoryFile, "d.qlf");
    EXPECT_EQ(o.user, "admin");
    EXPECT_EQ(o.password, "geheim");
    EXPECT_EQ(o.fault, Fault::StallMidBody);
    // Basic applies when a user is given without --auth.
    EXPECT_EQ(o.auth, AuthScheme::Basic);
    SimOptions digest;
    ASSERT_TRUE(
        ParseSimOptions({"--auth", "digest", "--user", "a", "--password", "b"}, digest, error));
    EXPECT_EQ(digest.auth, AuthScheme::Digest);
    SimOptions restarting;
    ASSERT_TRUE(ParseSimOptions({"--restart-seconds", "3", "--truncate", "--maxlength", "30"},
                                restarting, error));
    EXPECT_EQ(restarting.restartSeconds, 3);
    EXPECT_EQ(restarting.maxLength, 30);
    EXPECT_TRUE(restarting.truncate);

    SimOptions defaults;
    ASSERT_TRUE(ParseSimOptions({}, defaults, error));
    EXPECT_EQ(defaults.bind, "127.0.0.1");
    EXPECT_EQ(defaults.model, Model::Spa922);
    EXPECT_EQ(defaults.fault, Fault::None);
    EXPECT_EQ(defaults.restartSeconds, 0);
    EXPECT_EQ(defaults.maxLength, 63);
    EXPECT_FALSE(defaults.truncate);

    // The list covers values just out of range, such as port 65536, trailing characters, options
    // without their value, and half a sign-in: a user without a password, a password without a
    // user, or digest with neither. Model names must match in case.
    const std::vector<std::vector<std::string>> wrong = {
        {"--port", "65536"},   {"--port", "-1"},
        {"--port", "80x"},     {"--port"},
        {"--model", "spa922"}, {"--fault", "slow"},
        {"--user", "admin"},   {"--password", "x"},
        {"--bind", ""},        {"stray"},
        {"--auth", "digest"},  {"--user", "a", "--password", "b", "--auth", "ntlm"},
        {"--maxlength", "0"},  {"--restart-seconds", "-1"},
        {"--restart-seconds"},
    };
    for (const auto& args : wrong) {
        SimOptions ignored;
        EXPECT_FALSE(ParseSimOptions(args, ignored, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_EQ(error.find("geheim"), std::string::npos);
    }
    // Help is reported as false with an empty error, which main takes as the sign to print the
    // help and exit with 0. The message left over from the loop above must therefore be cleared.
    EXPECT_FALSE(ParseSimOptions({"--help"}, o, error));
    EXPECT_TRUE(error.empty());
}

// Every option and fault mode of the manual page is in --help, and every option --help names
// is one the parser takes.
TEST(SimOptionsTest, HelpDescribesEveryOption) {
    const std::string help = SimHelp();
    std::istringstream lines(help);
    std::set<std::string> helped;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        std::smatch m;
        // An option line starts with exactly two spaces, then perhaps "-h, ", the long option and
        // perhaps a placeholder in capitals. Continuation lines are not meant to match, and m[1]
        // is the option alone.
        if (std::regex_search(line, m, std::regex(R"(^  (?:-h, )?(--[a-z-]+)(?: [A-Z]+)? )"))) {
            helped.insert(m[1]);
        }
    }
    std::ifstream man(QUILLET_SIM_MAN_PAGE);
    // Stops here when the manual page cannot be opened, as every comparison below needs its text.
    ASSERT_TRUE(man);
    std::set<std::string> documented;
    size_t modes = 0;
    for (std::string line; std::getline(man, line);) {
        std::smatch m;
        const std::regex option(R"(\*(--[a-z-]+)\*)");
        // The test for "*-" sits in the loop condition, so options named in running text are
        // passed over while a heading with several options gives them all.
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option);
             line.starts_with("*-") && it != std::sregex_iterator(); ++it) {
            documented.insert((*it)[1]);
        }
        if (std::regex_search(line, m, std::regex(R"(^\t- _([a-z-]+)_:)"))) {
            ++modes;
            // Each mode must begin an indented line of the help; a mention inside a sentence does
            // not count.
            EXPECT_TRUE(std::regex_search(help, std::regex("\n +" + m[1].str() + " "))) << m[1];
        }
    }
    // The fixed number guards the pattern itself: if the page's markup changed so that nothing
    // matched, the checks in the loop would never run. A new mode needs a new number here.
    EXPECT_EQ(modes, 11u);
    EXPECT_EQ(helped, documented);
    for (const std::string& option : helped) {
        if (option == "--help") continue;
        SimOptions ignored;
        std::string error;
        // The result does not matter, since 1 is a wrong value for some options; only the
        // complaint that the option itself is unknown would show that the parser lacks it.
        ParseSimOptions({option, "1"}, ignored, error);
        EXPECT_NE(error, "unknown argument " + option);
    }
}

}  // namespace
}  // namespace quillet::sim
