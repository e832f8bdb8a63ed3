// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/write_question.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet {
namespace {

// Feeds hand-built findings to WriteLossOf and checks the summary it gives for the question before
// a write. A result exists only when some finding is a problem; it counts distinct entries, lists
// the problems of the first three of them in the order given, and tells whether entries were left
// unnamed. The last test takes the findings from CheckDirectory on a filled grid instead, to show
// that the two fit together.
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

TEST(WriteLossOf, CountsEntriesWithProblemsAndNamesTheFirstFew) {
    // tooLong and semicolon share entry 4, so together with the one for entry 100 they make three
    // findings but two entries.
    const Finding without = Problem(8, FindingKind::NumberWithoutName);
    const Finding tooLong = Problem(4, FindingKind::EntryTooLong);
    const Finding semicolon = Problem(4, FindingKind::NameWithSemicolon);
    const Finding hidden = Problem(100, FindingKind::HiddenEntry);
    const auto noName = [](int entry) { return Problem(entry, FindingKind::NumberWithoutName); };
    const struct {
        const char* label;
        std::vector<Finding> findings;
        int entries;  // 0: nothing to ask
        std::vector<Finding> named;
        bool more;
    } cases[] = {
        {"nothing", {}, 0, {}, false},
        {"warnings only",
         {Warning(2, FindingKind::Duplicate), Warning(3, FindingKind::UndialableNumber)},
         0,
         {},
         false},
        {"one entry", {without}, 1, {without}, false},
        {"two problems of one entry count once, warnings left out",
         {Warning(1, FindingKind::Duplicate), tooLong, semicolon, hidden},
         2,
         {tooLong, semicolon, hidden},
         false},
        {"as many entries as are named",
         {noName(2), noName(5), noName(7)},
         3,
         {noName(2), noName(5), noName(7)},
         false},
        {"one entry more than are named",
         {noName(2), noName(5), noName(7), noName(9)},
         4,
         {noName(2), noName(5), noName(7)},
         true},
        {"the last named entry keeps all its problems",
         {noName(2), noName(5), Problem(7, FindingKind::NameWithSemicolon),
          Problem(7, FindingKind::EntryTooLong), noName(9)},
         4,
         {noName(2), noName(5), Problem(7, FindingKind::NameWithSemicolon),
          Problem(7, FindingKind::EntryTooLong)},
         true},
    };
    // The limit counts entries and not findings: in the last case entries 2, 5 and 7 bring four
    // findings, which are all named, and entry 9 is what makes more() true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<WriteLoss> loss = WriteLossOf(c.findings);
        ASSERT_EQ(loss.has_value(), c.entries > 0);
        // For zero expected entries the empty result was the whole check, and reading through it
        // would be undefined.
        if (!loss) continue;
        EXPECT_EQ(loss->entries, c.entries);
        EXPECT_EQ(loss->named, c.named);
        EXPECT_EQ(loss->more(), c.more);
    }
}

TEST(WriteLossOf, NamesWhatTheCheckFindsInAGrid) {
    PhonebookGrid grid;
    grid.SetCell(PhonebookGrid::kNumberColumn, 8, "0201234567");  // no name
    grid.SetCell(PhonebookGrid::kNameColumn, 9, "Jan");
    grid.SetCell(PhonebookGrid::kNumberColumn, 9, "12a");  // a warning only
    const std::optional<WriteLoss> loss = WriteLossOf(CheckDirectory(grid, PhoneForm{}));
    ASSERT_TRUE(loss);
    // Row 9 has a name, and its odd number is just a warning, so row 8 alone counts.
    EXPECT_EQ(loss->entries, 1);
    ASSERT_EQ(loss->named.size(), 1u);
    EXPECT_EQ(loss->named[0].entry, 8);
    EXPECT_EQ(loss->named[0].kind, FindingKind::NumberWithoutName);
}

}  // namespace
}  // namespace quillet
