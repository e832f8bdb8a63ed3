// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/directory_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

// Checks what CheckDirectory finds in a phonebook grid, how a finding reads as text, and how
// CompareWithTelephone reports differences between two grids. GridWith builds the grids from short
// entry lists and FormWithMaxLength supplies the telephone's length limit. Summary reduces
// findings to Found values, which the operator and printer below let GoogleTest compare and show.
// Findings are compared as vectors, so their order counts as well.
constexpr int kName = PhonebookGrid::kNameColumn;
constexpr int kNumber = PhonebookGrid::kNumberColumn;
using Columns = std::vector<int>;
using enum FindingKind;

// n is the grid row and the entry's number on the telephone.
struct Entry {
    int n;
    std::string name;
    std::string number;
};

// Rows not listed keep what InitLayout gave them, so a test names only the entries it is about.
PhonebookGrid GridWith(const std::vector<Entry>& entries) {
    PhonebookGrid grid;
    grid.InitLayout();
    for (const Entry& e : entries) {
        grid.SetCell(kName, e.n, e.name);
        grid.SetCell(kNumber, e.n, e.number);
    }
    return grid;
}

// Gives each entry the same limit; 0 stands for an unknown length and switches off the length
// check.
PhoneForm FormWithMaxLength(int maxLength) {
    PhoneForm form;
    form.maxLengths.fill(maxLength);
    return form;
}

// The part of a Finding that the table test compares; severity and the other entry are left to
// tests of their own.
struct Found {
    int entry;
    FindingKind kind;
    Columns columns;
};

std::vector<Found> Summary(const std::vector<Finding>& findings) {
    std::vector<Found> out;
    for (const Finding& f : findings) out.push_back({f.entry, f.kind, f.columns});
    return out;
}

bool operator==(const Found& a, const Found& b) {
    return a.entry == b.entry && a.kind == b.kind && a.columns == b.columns;
}

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// Found. Without it a failure would show raw bytes.
void PrintTo(const Found& f, std::ostream* os) {
    *os << "{entry " << f.entry << ", kind " << static_cast<int>(f.kind) << ", columns "
        << testing::PrintToString(f.columns) << "}";
}

TEST(DirectoryCheckTest, EachEntryIsCheckedOnItsOwn) {
    // "n=Jan;p=201" is 11 characters.
    struct Case {
        const char* what;
        Entry entry;
        int maxLength;
        std::vector<Found> expected;
    };
    // The length counts "n=", the name, ";p=" and the number, so "n=Jan;p=2011" is 12 and breaks a
    // limit of 11. A name alone is written without ";p=": "n=Janneke" is 9, over a limit of 8. The
    // empty row passes even a limit of 1, as there is nothing to write.
    const std::vector<Case> cases = {
        {"clean", {5, "Jan", "201"}, 63, {}},
        {"name only", {5, "Jan", ""}, 63, {}},
        {"empty row", {5, "", ""}, 1, {}},
        {"SIP address", {5, "Receptie", "101@10.0.0.1"}, 63, {}},
        {"SIP name", {5, "Jan", "jan.jansen@example.com"}, 63, {}},
        {"dial signs", {5, "Voicemail", "+31*97#"}, 63, {}},
        {"blank name is a name", {5, " ", "201"}, 63, {}},
        {"exactly fits", {5, "Jan", "201"}, 11, {}},
        {"length unknown", {5, std::string(200, 'J'), "201"}, 0, {}},
        {"number without a name", {5, "", "201"}, 63, {{5, NumberWithoutName, {kName, kNumber}}}},
        {"semicolon", {5, "Jan;Piet", "201"}, 63, {{5, NameWithSemicolon, {kName}}}},
        {"one too long", {5, "Jan", "2011"}, 11, {{5, EntryTooLong, {kName, kNumber}}}},
        {"too long, name only", {5, "Janneke", ""}, 8, {{5, EntryTooLong, {kName}}}},
        {"blanks in number", {5, "Jan", "+31 20 555"}, 63, {{5, UndialableNumber, {kNumber}}}},
        {"dash in number", {5, "Jan", "020-555"}, 63, {{5, UndialableNumber, {kNumber}}}},
        {"hidden entry", {100, "Jan", "201"}, 63, {{100, HiddenEntry, {kName, kNumber}}}},
        {"hidden number",
         {100, "", "201"},
         63,
         {{100, NumberWithoutName, {kName, kNumber}}, {100, HiddenEntry, {kNumber}}}},
        {"several at once",
         {7, "A;B", "x y"},
         5,
         {{7, NameWithSemicolon, {kName}},
          {7, EntryTooLong, {kName, kNumber}},
          {7, UndialableNumber, {kNumber}}}},
    };
    for (const auto& c : cases) {
        // One entry per grid keeps Duplicate findings out of the expectations.
        const auto findings = CheckDirectory(GridWith({c.entry}), FormWithMaxLength(c.maxLength));
        EXPECT_EQ(Summary(findings), c.expected) << c.what;
    }
}

TEST(DirectoryCheckTest, SeverityTellsWhatLosesData) {
    const auto problems = CheckDirectory(GridWith({{3, "", "1"}}), {});
    EXPECT_TRUE(HasProblem(problems));
    EXPECT_EQ(problems.at(0).severity, FindingSeverity::Problem);
    const auto warnings = CheckDirectory(GridWith({{3, "A", "1 2"}, {4, "A", "1 2"}}), {});
    // Two numbers with a blank in them and one duplicate, entry 4 repeating entry 3; none of these
    // counts as a problem.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_FALSE(HasProblem(warnings));
    EXPECT_FALSE(HasProblem({}));
}

TEST(DirectoryCheckTest, DuplicateIsReportedOnTheLaterEntry) {
    const PhonebookGrid grid = GridWith({
        {2, "Jan", "201"},
        {9, "Jan", "201"},
        {12, "Jan", "202"},  // another number
        {14, "jan", "201"},  // another name: letter case counts
        {20, "Jan", "201"},
        {30, "", "555"},  // not written, so no duplicate of entry 31
        {31, "", "555"},
    });
    std::vector<Finding> duplicates;
    // Entries 30 and 31 give findings of another kind, numbers without a name, so the list is
    // filtered first.
    for (const Finding& f : CheckDirectory(grid, {})) {
        if (f.kind == Duplicate) duplicates.push_back(f);
    }
    ASSERT_EQ(duplicates.size(), 2u);
    EXPECT_EQ(duplicates[0].entry, 9);
    EXPECT_EQ(duplicates[0].other, 2);
    EXPECT_EQ(duplicates[0].severity, FindingSeverity::Warning);
    EXPECT_EQ(duplicates[0].columns, (Columns{kName, kNumber}));
    EXPECT_EQ(duplicates[1].entry, 20);
    // Entry 20 refers to entry 2, the first with that name and number, and not to the nearer entry
    // 9.
    EXPECT_EQ(duplicates[1].other, 2);
}

TEST(DirectoryCheckTest, FindingsReadAsOneLine) {
    struct Case {
        std::vector<Entry> entries;
        int maxLength;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{{12, "", "201"}}, 0, "entry 12: number without a name"},
        {{{3, "A;B", "1"}}, 0, "entry 3: name holds \";\" (the telephone cuts the name there)"},
        {{{4, "Jan", "2011"}}, 11, "entry 4: entry is 12 characters, the telephone keeps 11"},
        {{{100, "Jan", "1"}}, 0, "entry 100: holds data the window does not show"},
        {{{1, "Jan", "1"}, {6, "Jan", "1"}}, 0, "entry 6: same name and number as entry 1"},
        {{{8, "Jan", "0800-FLOWERS"}},
         0,
         "entry 8: number holds characters a telephone cannot dial"},
    };
    for (const auto& c : cases) {
        const auto findings = CheckDirectory(GridWith(c.entries), FormWithMaxLength(c.maxLength));
        // Each case is built to give exactly one finding; a second would make findings[0]
        // ambiguous.
        ASSERT_EQ(findings.size(), 1u) << c.line;
        EXPECT_EQ(FindingLine(findings[0]), c.line);
    }
}

TEST(DirectoryCheckTest, CompareNamesEachEntryTheTelephoneKeptOtherwise) {
    const PhonebookGrid sent = GridWith({
        {1, "Jan", "201"},
        {2, "Jan Jansen", "0201234567"},
        {3, "", "555"},  // written empty
        {4, "Piet", "1"},
        {5, "Kees", ""},
        {100, "Laatste", "9"},
    });
    const PhonebookGrid telephone = GridWith({
        {1, "Jan", "201"},
        {2, "Jan Jansen", "020123"},  // cut by the telephone
        {3, "", "555"},               // a number without a name is empty on both sides
        {4, "", ""},                  // lost
        {5, "Kees", ""},
        {7, "Extra", "7"},  // the telephone holds more than was sent
        {100, "Laatste", "9"},
    });
    // The telephone's grid comes first and the sent one second; swapped, the texts would name the
    // wrong side. Entry 3 is not reported because a number without a name is written as nothing.
    EXPECT_EQ(
        CompareWithTelephone(telephone, sent),
        (std::vector<std::string>{
            "entry 2: telephone has \"n=Jan Jansen;p=020123\", sent \"n=Jan Jansen;p=0201234567\"",
            "entry 4: telephone has nothing, sent \"n=Piet;p=1\"",
            "entry 7: telephone has \"n=Extra;p=7\", sent nothing",
        }));
    // Holds even with entry 3 in the grid, since both sides reduce it to nothing in the same way.
    EXPECT_TRUE(CompareWithTelephone(sent, sent).empty());
}

}  // namespace
}  // namespace quillet
