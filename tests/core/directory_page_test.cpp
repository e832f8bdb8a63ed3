// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/directory_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// Builds a telephone's directory page as HTML text and checks what ApplyDirectoryPage takes from
// it into a PhonebookGrid and a PhoneForm. Row, PageRow and Page produce the text, and a test then
// edits single rows to get the page it needs. PageRun fills grid and form with recognisable old
// values before the page is applied, so a test can tell what was overwritten and what was left.
// The smaller steps, ExtractAttribute, SplitEntryValue and PageIsSpa50x, are also tested directly.
struct Row {
    std::string fieldName;
    std::string value;
};

// One row as a telephone lays it out: the <td> is never closed, the class alternates.
std::string PageRow(int n, const Row& row) {
    // The value goes in unescaped, so a test can hand over character references such as "&amp;"
    // just as a page would carry them.
    return "<tr><td>" + std::to_string(n) + ".<td>&nbsp;<input class=\"" +
           (n % 2 ? "inputc" : "input") + "\" size=\"40\" name=\"" + row.fieldName + "\" value=\"" +
           row.value + "\" maxlength=63>\n";
}

// Entry n gets field name 5000 + n and number 200 + n, so entry 7 is "5007" with "n=Naam 7;p=207".
// A value that lands in the wrong row therefore shows. The vector counts from 0: rows[6] is entry
// 7.
std::vector<Row> NumberedRows() {
    std::vector<Row> rows;
    for (int n = 1; n <= 100; ++n) {
        rows.push_back({std::to_string(5000 + n),
                        "n=Naam " + std::to_string(n) + ";p=" + std::to_string(200 + n)});
    }
    return rows;
}

// A page with the given rows as entries 1, 2, ...; skip leaves one entry's row out.
std::string Page(const std::vector<Row>& rows, const std::string& head = "SPA922", int skip = 0) {
    std::string page = "<html><head><title>" + head + " Personal Directory</title></head><body>" +
                       "<form action=\"pdir.spa\" method=\"POST\"><table>\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // Entries count from 1, so the default skip of 0 leaves nothing out. The rows after a
        // skipped one keep their own numbers, which makes a gap and not a shift.
        if (n != skip) page += PageRow(n, rows[i]);
    }
    return page + "</table></form></body></html>";
}

// Holds one application of a page: the grid and form it changes, the lines it logs and its result.
struct PageRun {
    PhonebookGrid grid;
    PhoneForm form;
    // These two are short names for members of form and must be declared after it. A copy of a
    // PageRun would still refer to the first one's form, so each test builds its own.
    bool& isSpa50x = form.isSpa50x;
    FieldNameArray& fieldNames = form.fieldNames;
    std::vector<std::string> log;
    bool result = false;

    PageRun() {
        // Row 0 is left out, so a test can check that the header row stays empty.
        for (int n = 1; n <= 100; ++n) {
            grid.SetCell(0, n, "old" + std::to_string(n));
            grid.SetCell(1, n, "old name");
            grid.SetCell(2, n, "old number");
            fieldNames[static_cast<size_t>(n)] = "old";
            // No page gives a length of -1, so the value shows whether the entry's length was
            // written.
            form.maxLengths[static_cast<size_t>(n)] = -1;
        }
    }
    void Run(const std::string& page, bool namesOnly = false) {
        result = ApplyDirectoryPage(page, grid, form, namesOnly,
                                    [this](const std::string& line) { log.push_back(line); });
    }
    // True only if nothing of the entry changed, neither its three cells nor its field name and
    // maximum length.
    bool RowIsOld(int n) const {
        return grid.Cell(0, n) == "old" + std::to_string(n) && grid.Cell(1, n) == "old name" &&
               grid.Cell(2, n) == "old number" && fieldNames[static_cast<size_t>(n)] == "old" &&
               form.maxLengths[static_cast<size_t>(n)] == -1;
    }
};

TEST(DirectoryPageTest, FullPageFillsAllHundredEntries) {
    PageRun run;
    run.Run(Page(NumberedRows()));
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.log.empty());
    EXPECT_FALSE(run.isSpa50x);
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(run.grid.Cell(0, n), std::to_string(n));
        EXPECT_EQ(run.grid.Cell(1, n), "Naam " + std::to_string(n));
        EXPECT_EQ(run.grid.Cell(2, n), std::to_string(200 + n));
        EXPECT_EQ(run.fieldNames[static_cast<size_t>(n)], std::to_string(5000 + n));
    }
    EXPECT_EQ(run.grid.Cell(1, 0), "");  // header row untouched
}

TEST(DirectoryPageTest, AttributeOrderDoesNotMatterAndSipNumbersStay) {
    auto rows = NumberedRows();
    std::string page = Page(rows);
    // Entry 7 with value before name, as in the worked example.
    const std::string row7 = PageRow(7, rows[6]);
    // The search uses the whole row text, which begins with the entry's number and so occurs once.
    // This row also lacks a maxlength, which must not stop the reading.
    page.replace(page.find(row7), row7.size(),
                 "<tr><td>7.<td><input value=\"n=Jan Jansen;p=201\" name=\"x7\">\n");
    const std::string row8 = PageRow(8, rows[7]);
    page.replace(page.find(row8), row8.size(), PageRow(8, {"x8", "n=Receptie;p=101@10.0.0.1"}));
    PageRun run;
    run.Run(page);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.fieldNames[7], "x7");
    EXPECT_EQ(run.grid.Cell(0, 7), "7");
    EXPECT_EQ(run.grid.Cell(1, 7), "Jan Jansen");
    EXPECT_EQ(run.grid.Cell(2, 7), "201");
    EXPECT_EQ(run.grid.Cell(1, 8), "Receptie");
    EXPECT_EQ(run.grid.Cell(2, 8), "101@10.0.0.1");
}

TEST(DirectoryPageTest, MissingMarkerLeavesTheGridAsItWas) {
    // A page cut off after entry 3 as well as one with a gap: no new entry reaches the grid,
    // so a later write cannot send a mixture of two directories.
    const std::string whole = Page(NumberedRows(), "SPA502G");
    const struct {
        std::string page;
        // The first entry whose marker cannot be found. Leaving out row 57 makes a gap; cutting
        // the page just before entry 4's marker makes an early end.
        int missing;
    } cases[] = {{Page(NumberedRows(), "SPA502G", 57), 57},
                 {whole.substr(0, whole.find("<tr><td>4.<td>")), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        PageRun run;
        run.Run(c.page);
        EXPECT_FALSE(run.result);
        // A single line, because reading stops at the first missing entry and does not go on to
        // report those after it.
        EXPECT_EQ(run.log, std::vector<std::string>{"Cannot read " + std::to_string(c.missing)});
        // The model is taken from the page even when reading the entries fails.
        EXPECT_TRUE(run.isSpa50x);
        for (int n = 1; n <= 100; ++n) {
            EXPECT_EQ(run.grid.Cell(0, n), "old" + std::to_string(n)) << n;
            EXPECT_EQ(run.grid.Cell(1, n), "old name") << n;
            EXPECT_EQ(run.grid.Cell(2, n), "old number") << n;
        }
        // The form learns the field names it read, as a names-only read before a write does.
        for (int n = 1; n < c.missing; ++n) {
            EXPECT_EQ(run.fieldNames[static_cast<size_t>(n)], std::to_string(5000 + n)) << n;
        }
        // From the missing entry on, the form is untouched as well, including rows that do stand
        // on the page after the gap.
        for (int n = c.missing; n <= 100; ++n) EXPECT_TRUE(run.RowIsOld(n)) << n;
    }
}

TEST(DirectoryPageTest, PageWithoutMarkersChangesOnlyTheModel) {
    struct Case {
        const char* what;
        std::string page;
        bool spa50x;
    };
    const std::vector<Case> cases = {
        {"login page", "<html><title>SPA502G Login</title><form>password</form></html>", true},
        {"empty page", "", false},
        // Entry 1's marker is "<td>1.<td>": "<td>10.<td>" must not be taken for it.
        {"only entry 10", "<td>10.<td><input name=\"x\" value=\"n=A;p=1\">", false},
        {"marker without dot", "<td>1<td><input name=\"x\" value=\"n=A;p=1\">", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageRun run;
        // Starts from the opposite of the expected value, so the check below passes only if the
        // flag was really set, to true or to false.
        run.isSpa50x = !c.spa50x;
        run.Run(c.page);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.log, std::vector<std::string>{"Cannot read 1"});
        EXPECT_EQ(run.isSpa50x, c.spa50x);
        for (int n = 1; n <= 100; ++n) EXPECT_TRUE(run.RowIsOld(n)) << n;
    }
}

TEST(DirectoryPageTest, MarkersMustFollowEachOther) {
    auto rows = NumberedRows();
    std::string page = Page(rows);
    // Move entry 2's row in front of entry 1's: entry 2 is then not found after entry 1.
    const std::string row2 = PageRow(2, rows[1]);
    // The row is removed before it is put back in front. Were it inserted first, the search for it
    // would find the new copy and the erase would undo the move.
    page.erase(page.find(row2), row2.size());
    page.insert(page.find(PageRow(1, rows[0])), row2);
    PageRun run;
    run.Run(page);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.log, std::vector<std::string>{"Cannot read 2"});
    // Entry 1 was found, yet its cells stay old: the grid changes only when the whole page could
    // be read.
    EXPECT_EQ(run.grid.Cell(1, 1), "old name");
    EXPECT_TRUE(run.RowIsOld(2));
}

TEST(DirectoryPageTest, NamesOnlyNeverTouchesTheGrid) {
    PageRun run;
    // The last argument asks for field names only, the kind of read that comes before a write and
    // must not replace the entries about to be sent.
    run.Run(Page(NumberedRows(), "SPA502G"), true);
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.isSpa50x);
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(run.fieldNames[static_cast<size_t>(n)], std::to_string(5000 + n));
        EXPECT_EQ(run.grid.Cell(0, n), "old" + std::to_string(n));
        EXPECT_EQ(run.grid.Cell(1, n), "old name");
    }
}

TEST(DirectoryPageTest, FieldNamesAreCutToTenCharacters) {
    auto rows = NumberedRows();
    // Twelve characters are cut to "1234567890", exactly ten pass unchanged, and an empty name
    // stays empty. None of the three makes the page fail.
    rows[0].fieldName = "123456789012";
    rows[1].fieldName = "1234567890";
    rows[2].fieldName = "";
    PageRun run;
    run.Run(Page(rows));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.fieldNames[1], "1234567890");
    EXPECT_EQ(run.fieldNames[2], "1234567890");
    EXPECT_EQ(run.fieldNames[3], "");
}

TEST(DirectoryPageTest, ModelTextIsSearchedWithLetterCase) {
    // The lower-case "pdir.spa" in each page's form must not count, and "SPA5" alone is too short
    // to match.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"SPA502G", true},  {"SPA504G", true}, {"spa502g", false},
        {"Spa502G", false}, {"SPA922", false}, {"SPA5", false},
    };
    for (const auto& [head, expected] : cases) {
        EXPECT_EQ(PageIsSpa50x(Page(NumberedRows(), head)), expected) << head;
        PageRun run;
        run.Run(Page(NumberedRows(), head));
        EXPECT_EQ(run.isSpa50x, expected) << head;
    }
}

// A value of 99 characters or more is read whole: the page alone is bounded.
TEST(DirectoryPageTest, ValuesOfAnyLengthAreRead) {
    for (const size_t length : {98u, 99u, 100u, 101u, 5000u}) {
        SCOPED_TRACE(length);
        auto rows = NumberedRows();
        const std::string name(length - std::string("n=;p=1").size(), 'a');
        rows[0].value = "n=" + name + ";p=1";
        rows[99].value = "n=" + name + ";p=100";
        PageRun run;
        run.Run(Page(rows));
        ASSERT_TRUE(run.result);
        EXPECT_EQ(run.grid.Cell(1, 1), name);
        EXPECT_EQ(run.grid.Cell(2, 1), "1");
        EXPECT_EQ(run.grid.Cell(1, 100), name);
        EXPECT_EQ(run.grid.Cell(2, 100), "100");
    }
}

TEST(DirectoryPageTest, SplitEntryValueTakesNameAndNumberAsTheyStand) {
    struct Case {
        std::string value;
        std::string name;
        std::string number;
    };
    // The name runs from "n=" to the first ";" and the number from the first ";p=" to the end.
    // "n=Piet" has no ";", so even its name comes out empty, while "n=A;xp=5" has a name but no
    // ";p=" and so no number.
    const std::vector<Case> cases = {
        {"n=Jan Jansen;p=201", "Jan Jansen", "201"},
        {"n=;p=123", "", "123"},
        {"n=Piet;p=", "Piet", ""},
        {"n=Piet", "", ""},
        {"", "", ""},
        // The number is the field after the name, whatever the name holds.
        {"n=Ap=1;p=2", "Ap=1", "2"},
        {"n=A;p=2;p=3", "A", "2;p=3"},
        // Fields after the number stay with it, so they go back to the telephone.
        {"n=Jan;p=201;r=3", "Jan", "201;r=3"},
        {"n=A;x=1", "A", ""},
        {"n=A;xp=5", "A", ""},
        // Splitting alone decodes nothing: the name ends at a reference's ";".
        {"n=A&amp;B;p=1", "A&amp", "1"},
        {"n=Caf\xe9 M\xfcller;p=+31 20 555", "Caf\xe9 M\xfcller", "+31 20 555"},
        {"n= Piet ;p= 1 ", " Piet ", " 1 "},
    };
    for (const auto& c : cases) {
        const EntryValue v = SplitEntryValue(c.value);
        EXPECT_EQ(v.name, c.name) << c.value;
        EXPECT_EQ(v.number, c.number) << c.value;
    }
}

TEST(DirectoryPageTest, ValuesFromThePageReachTheGrid) {
    auto rows = NumberedRows();
    rows[0].value = "n=;p=123";
    rows[1].value = "n=Piet";
    rows[2].value = "";
    // Split on its own this value gives the name "A&amp", so the "A&B" expected below needs the
    // references decoded before the split.
    rows[3].value = "n=A&amp;B;p=1";
    PageRun run;
    run.Run(Page(rows));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.grid.Cell(1, 1), "");
    EXPECT_EQ(run.grid.Cell(2, 1), "123");
    // An incomplete value and an empty one both clear the old name and number, and the row still
    // gets its entry number in column 0.
    for (int n : {2, 3}) {
        EXPECT_EQ(run.grid.Cell(0, n), std::to_string(n));
        EXPECT_EQ(run.grid.Cell(1, n), "");
        EXPECT_EQ(run.grid.Cell(2, n), "");
    }
    EXPECT_EQ(run.grid.Cell(1, 4), "A&B");
    EXPECT_EQ(run.grid.Cell(2, 4), "1");
}

// An entry without an input of its own is not read from a later entry's: the page cannot be
// read, and nothing is posted under entry 2's name for entry 1.
TEST(DirectoryPageTest, AnEntryWithoutAnInputIsNeverReadFromALaterOne) {
    auto rows = NumberedRows();
    std::string page = Page(rows);
    const std::string row1 = PageRow(1, rows[0]);
    page.replace(page.find(row1), row1.size(), "<tr><td>1.<td>&nbsp;(empty)\n");
    PageRun run;
    run.Run(page);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.log, std::vector<std::string>{"Cannot read 1"});
    for (int n = 1; n <= 100; ++n) EXPECT_TRUE(run.RowIsOld(n)) << n;
}

}  // namespace
}  // namespace quillet
