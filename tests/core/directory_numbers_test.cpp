// SPDX-License-Identifier: GPL-3.0-or-later
// The number profile where it meets the directory: imports, the numbers command and the check.
#include "core/directory_numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contacts_import.hpp"
#include "core/cp1252.hpp"
#include "core/directory_check.hpp"

namespace quillet {
namespace {

constexpr int kName = PhonebookGrid::kNameColumn;
constexpr int kNumber = PhonebookGrid::kNumberColumn;

PhonebookGrid EmptyGrid() {
    PhonebookGrid grid;
    grid.InitLayout();
    return grid;
}

const NumberProfile kDutch{"NL", NumberForm::National, ""};

TEST(ProfiledImportTest, NumbersInTheFormExtensionsInTheName) {
    const NumberRules rules(kDutch);
    const std::vector<Contact> contacts = {
        {"Zoë O'Brien",
         {{"+31 20 555 0101 x1234", NumberKind::Work}, {"06-12345678", NumberKind::Mobile}}},
        {"Receptie", {{"201", NumberKind::Work}}},
        {"Bloemen", {{"+1 800 FLOWERS", NumberKind::Work}}},
        {"Kapot", {{"+31 20 555", NumberKind::Work}}},
        {"Piet", {{"020 5550102 ext. 7", NumberKind::Home}}},
    };
    PhonebookGrid grid = EmptyGrid();
    std::vector<std::string> lines;
    const ImportReport report = ImportContacts(
        grid, contacts, "a.vcf", [&](const std::string& l) { lines.push_back(l); }, {}, &rules);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Zoë O'Brien x1234 (werk)", "0205550101"},
        {"Zoë O'Brien (mobiel)", "0612345678"},
        {"Receptie", "201"},
        {"Bloemen", "0018003569377"},
        {"Kapot", "+3120555"},
        {"Piet x7", "0205550102"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(Cp1252ToUtf8(grid.Cell(kName, row)), expected[i].first) << row;
        EXPECT_EQ(grid.Cell(kNumber, row), expected[i].second) << row;
    }
    EXPECT_EQ(report.extensions, 2);
    EXPECT_EQ(report.unrecognised, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "6 numbers from 5 contacts read from a.vcf; 0 without a number skipped, 0 "
              "duplicates, 0 left out (full); 2 with an extension, 1 number not recognised");
}

// The entries that fit get the profile's form, the first to the last; one past them is only
// counted (by its cleaned number, as without a profile).
TEST(ProfiledImportTest, EveryEntryThatFitsAndNoneBeyond) {
    const NumberRules rules(kDutch);
    std::vector<Contact> contacts;
    for (int i = 1; i <= kImportedEntries + 2; ++i) {
        contacts.push_back({"C" + std::to_string(i),
                            {{"+31 20 555 " + std::to_string(1000 + i), NumberKind::Work}}});
    }
    // C1 again, written as the profile wrote it: a duplicate of the kept entry.
    contacts.push_back({"C1", {{"020 555 1001", NumberKind::Work}}});
    PhonebookGrid grid = EmptyGrid();
    const ImportReport report = ImportContacts(grid, contacts, "a.vcf", {}, {}, &rules);
    EXPECT_EQ(grid.Cell(kNumber, 1), "0205551001");
    EXPECT_EQ(grid.Cell(kNumber, kImportedEntries), "0205551099");
    EXPECT_EQ(grid.Cell(kNumber, PhonebookGrid::kEntries), "");
    EXPECT_EQ(report.entries, kImportedEntries);
    EXPECT_EQ(report.leftOut, 2);
    EXPECT_EQ(report.duplicates, 1);
    EXPECT_EQ(report.unrecognised, 0);
}

TEST(ProfiledImportTest, WithoutAProfileTheLineAndNumbersAreAsBefore) {
    const std::vector<Contact> contacts = {{"Zoë", {{"+31 20 555 0101", NumberKind::Work}}}};
    PhonebookGrid grid = EmptyGrid();
    std::string line;
    ImportContacts(grid, contacts, "a.vcf", [&](const std::string& l) { line = l; });
    EXPECT_EQ(grid.Cell(kNumber, 1), "+31205550101");
    EXPECT_EQ(line,
              "1 number from 1 contact read from a.vcf; 0 without a number skipped, 0 "
              "duplicates, 0 left out (full)");
}

TEST(RewriteNumbersTest, EveryEntryFromTheFirstToTheHundredth) {
    const NumberRules rules({"NL", NumberForm::National, "0"});
    PhonebookGrid grid = EmptyGrid();
    const std::vector<std::pair<int, std::string>> cells = {
        {1, "+31205550101"},   {2, "00205550101"},  {3, "201"}, {4, "*69"},
        {5, "+3120555"},       {6, "101@10.0.0.1"}, {7, ""},    {8, "0205550101x12"},
        {100, "+49301234567"},
    };
    for (const auto& [row, number] : cells) {
        grid.SetCell(kName, row, "N" + std::to_string(row));
        grid.SetCell(kNumber, row, number);
    }
    const NumbersReport report = RewriteNumbers(grid, rules);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "00205550101"},      {2, "00205550101"},  {3, "201"}, {4, "*69"},
        {5, "+3120555"},         {6, "101@10.0.0.1"}, {7, ""},    {8, "00205550101"},
        {100, "00049301234567"},
    };
    for (const auto& [row, number] : expected) EXPECT_EQ(grid.Cell(kNumber, row), number) << row;
    EXPECT_EQ(grid.Cell(kName, 8), "N8 x12");
    EXPECT_EQ(grid.Cell(kName, 1), "N1");
    EXPECT_EQ(report.rewritten, 3);
    EXPECT_EQ(report.extensions, 1);
    EXPECT_EQ(report.unrecognised, 1);
    EXPECT_EQ(NumbersLogLine(report, rules.Profile()),
              "3 numbers rewritten in the national form of NL; 1 extension moved to the name, 1 "
              "number not recognised");
    // A second run finds everything in the form.
    EXPECT_EQ(RewriteNumbers(grid, rules).rewritten, 0);
}

TEST(NumberCheckTest, WarnsAboutTheFormAndInvalidNumbersOnly) {
    const NumberRules rules(kDutch);
    PhonebookGrid grid = EmptyGrid();
    const std::vector<std::pair<int, std::string>> cells = {
        {1, "+31205550101"}, {2, "0205550101"}, {3, "201"},          {4, "*69"},
        {5, "+3120555"},     {6, "112"},        {7, "101@10.0.0.1"}, {100, "0031205550101"},
    };
    for (const auto& [row, number] : cells) {
        grid.SetCell(kName, row, "N" + std::to_string(row));
        grid.SetCell(kNumber, row, number);
    }
    std::vector<std::string> lines;
    for (const Finding& f : CheckDirectory(grid, {}, &rules)) {
        if (f.kind == FindingKind::HiddenEntry) continue;
        EXPECT_EQ(f.severity, FindingSeverity::Warning);
        lines.push_back(FindingLine(f));
    }
    const std::vector<std::string> expected = {
        "WARNING: entry 1: calls from this number arrive as 0205550101: its name will not show",
        "WARNING: entry 5: the number is not valid in its country",
        "WARNING: entry 100: calls from this number arrive as 0205550101: its name will not show",
    };
    EXPECT_EQ(lines, expected);
    // With an outside line the entry is dialled with it; calls still arrive without it.
    const NumberRules withLine({"NL", NumberForm::National, "0"});
    const std::vector<Finding> findings = CheckDirectory(grid, {}, &withLine);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].kind, FindingKind::NumberNotInForm);
    EXPECT_EQ(findings[0].number, "0205550101");
    // Without a profile none of these is a finding.
    for (const Finding& f : CheckDirectory(grid, {})) {
        EXPECT_NE(f.kind, FindingKind::NumberNotInForm);
        EXPECT_NE(f.kind, FindingKind::InvalidNumber);
    }
}

}  // namespace
}  // namespace quillet
