// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/write_question.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {
namespace {

Finding Found(int entry, FindingSeverity severity, FindingKind kind) {
    Finding finding;
    finding.entry = entry;
    finding.severity = severity;
    finding.kind = kind;
    return finding;
}
Finding Problem(int entry, FindingKind kind) {
    return Found(entry, FindingSeverity::Problem, kind);
}
Finding Warning(int entry, FindingKind kind) {
    return Found(entry, FindingSeverity::Warning, kind);
}

TEST(WriteLossQuestion, CountsEntriesWithProblemsAndNamesTheFirstFew) {
    Finding tooLong = Problem(4, FindingKind::EntryTooLong);
    tooLong.length = 40;
    tooLong.other = 32;
    const struct {
        const char* label;
        std::vector<Finding> findings;
        std::optional<std::string> question;
    } cases[] = {
        {"nothing", {}, std::nullopt},
        {"warnings only",
         {Warning(2, FindingKind::Duplicate), Warning(3, FindingKind::UndialableNumber)},
         std::nullopt},
        {"one entry",
         {Problem(8, FindingKind::NumberWithoutName)},
         "1 regel verliest gegevens op het toestel (regel 8: nummer zonder naam). Toch "
         "schrijven?"},
        {"two problems of one entry count once, warnings left out",
         {Warning(1, FindingKind::Duplicate), tooLong, Problem(4, FindingKind::NameWithSemicolon),
          Problem(100, FindingKind::HiddenEntry)},
         "2 regels verliezen gegevens op het toestel (regel 4: te lang (40 tekens, het toestel "
         "bewaart er 32), \";\" in de naam, regel 100: gegevens die het venster niet toont). "
         "Toch schrijven?"},
        {"more entries than are named",
         {Problem(2, FindingKind::NumberWithoutName), Problem(5, FindingKind::NumberWithoutName),
          Problem(7, FindingKind::NumberWithoutName), Problem(9, FindingKind::NumberWithoutName)},
         "4 regels verliezen gegevens op het toestel (regel 2: nummer zonder naam, regel 5: "
         "nummer zonder naam, regel 7: nummer zonder naam, ...). Toch schrijven?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WriteLossQuestion(c.findings), c.question);
    }
}

TEST(WriteLossQuestion, AsksForWhatTheCheckFindsInAGrid) {
    PhonebookGrid grid;
    grid.SetCell(PhonebookGrid::kNumberColumn, 8, "0201234567");  // no name
    grid.SetCell(PhonebookGrid::kNameColumn, 9, "Jan");
    grid.SetCell(PhonebookGrid::kNumberColumn, 9, "12a");  // a warning only
    EXPECT_EQ(WriteLossQuestion(CheckDirectory(grid, PhoneForm{})),
              "1 regel verliest gegevens op het toestel (regel 8: nummer zonder naam). Toch "
              "schrijven?");
}

}  // namespace
}  // namespace quillet
