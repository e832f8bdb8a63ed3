// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for the core's findings and questions: the Dutch texts byte for byte
// without a translation, the English ones with the program's translation.
#include "app/window_texts.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <optional>
#include <vector>

#include "core/phone_form.hpp"
#include "core/phonebook_grid.hpp"
#include "gui/english_texts.hpp"

namespace {

using quillet::Finding;
using quillet::FindingKind;
using quillet::FindingSeverity;

// Compares the window's sentences with literal Dutch and English texts. Each test checks the Dutch
// ones first, then constructs an English object, after which the same calls must give English.
// That order matters: the object switches the language while it lives, so a Dutch check moved
// below it would fail. Findings are built by hand, with the severity following from the kind: a
// duplicate or an undialable number is a warning, other kinds are problems. The write question
// depends on that split, since warnings alone must lead to no question.
Finding Found(int entry, FindingKind kind, int length = 0, int other = 0) {
    Finding finding;
    finding.entry = entry;
    finding.kind = kind;
    finding.severity = kind == FindingKind::Duplicate || kind == FindingKind::UndialableNumber
                           ? FindingSeverity::Warning
                           : FindingSeverity::Problem;
    finding.length = length;
    // The meaning of other depends on the kind: for EntryTooLong it is the number of characters
    // the telephone keeps, for Duplicate the entry that holds the same name and number.
    finding.other = other;
    return finding;
}

using quillet::testing::English;

// One finding of each kind goes through FindingText. Kinds without a measure leave length and
// other at 0; Found(4, EntryTooLong, 12, 11) must come out as "12 tekens" with 11 kept, so
// swapping the two numbers would show.
TEST(WindowTexts, CellMarkReasonsInDutchAndEnglish) {
    const struct {
        Finding finding;
        const char* dutch;
        const char* english;
    } cases[] = {
        {Found(12, FindingKind::NumberWithoutName),
         "Nummer zonder naam: het toestel laat deze regel leeg",
         "Number without a name: the telephone leaves this entry empty"},
        {Found(3, FindingKind::NameWithSemicolon),
         "Naam bevat \";\": het toestel knipt de naam daar af",
         "Name holds \";\": the telephone cuts the name there"},
        {Found(4, FindingKind::EntryTooLong, 12, 11),
         "Regel is 12 tekens, het toestel bewaart er 11",
         "Entry is 12 characters, the telephone keeps 11"},
        {Found(100, FindingKind::HiddenEntry),
         "Regel 100 bevat gegevens die het venster niet toont",
         "Entry 100 holds data the window does not show"},
        {Found(6, FindingKind::Duplicate, 0, 1), "Zelfde naam en nummer als regel 1",
         "Same name and number as entry 1"},
        {Found(8, FindingKind::UndialableNumber),
         "Nummer bevat tekens die een toestel niet kan kiezen",
         "Number holds characters a telephone cannot dial"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quillet::FindingText(c.finding), QString::fromUtf8(c.dutch));
    const English english;
    // Stops here when the translation did not load; otherwise each English comparison below would
    // fail and hide the one real cause.
    ASSERT_TRUE(english.Loaded());
    for (const auto& c : cases) {
        EXPECT_EQ(quillet::FindingText(c.finding), QString::fromUtf8(c.english));
    }
}

// The question counts entries, not findings. In the mixed case the findings are for entries 1, 4,
// 4 and 100: the duplicate of entry 1 is a warning and drops out, and the two problems of entry 4
// are joined under one "regel 4", which leaves 2 entries. At most three entries are named; with a
// fourth the list ends in "..." while the count still says 4.
TEST(WindowTexts, WriteQuestionNamesTheFirstEntriesInDutchAndEnglish) {
    const auto noName = [](int entry) { return Found(entry, FindingKind::NumberWithoutName); };
    const struct {
        const char* label;
        std::vector<Finding> findings;
        const char* dutch;  // null: nothing to ask
        const char* english;
    } cases[] = {
        {"nothing", {}, nullptr, nullptr},
        {"warnings only", {Found(2, FindingKind::Duplicate, 0, 1)}, nullptr, nullptr},
        {"one entry",
         {noName(8)},
         "1 regel verliest gegevens op het toestel (regel 8: nummer zonder naam). Toch "
         "schrijven?",
         "1 entry loses data on the telephone (entry 8: number without a name). Write anyway?"},
        {"two problems of one entry count once, warnings left out",
         {Found(1, FindingKind::Duplicate, 0, 1), Found(4, FindingKind::EntryTooLong, 40, 32),
          Found(4, FindingKind::NameWithSemicolon), Found(100, FindingKind::HiddenEntry)},
         "2 regels verliezen gegevens op het toestel (regel 4: te lang (40 tekens, het toestel "
         "bewaart er 32), \";\" in de naam, regel 100: gegevens die het venster niet toont). "
         "Toch schrijven?",
         "2 entries lose data on the telephone (entry 4: too long (40 characters, the telephone "
         "keeps 32), \";\" in the name, entry 100: data the window does not show). Write anyway?"},
        {"as many entries as are named",
         {noName(2), noName(5), noName(7)},
         "3 regels verliezen gegevens op het toestel (regel 2: nummer zonder naam, regel 5: "
         "nummer zonder naam, regel 7: nummer zonder naam). Toch schrijven?",
         "3 entries lose data on the telephone (entry 2: number without a name, entry 5: number "
         "without a name, entry 7: number without a name). Write anyway?"},
        {"one entry more than are named",
         {noName(2), noName(5), noName(7), noName(9)},
         "4 regels verliezen gegevens op het toestel (regel 2: nummer zonder naam, regel 5: "
         "nummer zonder naam, regel 7: nummer zonder naam, ...). Toch schrijven?",
         "4 entries lose data on the telephone (entry 2: number without a name, entry 5: number "
         "without a name, entry 7: number without a name, ...). Write anyway?"},
    };
    // A null text means that no question may come back at all. The ASSERT keeps an empty optional
    // from being dereferenced, and because it returns from this lambda only, the loops go on with
    // the next case.
    const auto expect = [](const std::vector<Finding>& findings, const char* text) {
        const std::optional<QString> question = quillet::WriteLossText(findings);
        ASSERT_EQ(question.has_value(), text != nullptr);
        if (text) {
            EXPECT_EQ(*question, QString::fromUtf8(text));
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expect(c.findings, c.dutch);
    }
    const English english;
    ASSERT_TRUE(english.Loaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expect(c.findings, c.english);
    }
}

// Covers the texts that do not come from a finding. The same grid serves both languages, so what
// changes between the two halves is the translation, not the stored cells.
TEST(WindowTexts, QuestionsHeadersAndDifferencesInDutchAndEnglish) {
    quillet::PhonebookGrid grid;
    grid.InitLayout();
    // Row 0 of the grid holds the column headers. The cell is read again at each call and
    // HeaderText picks the language then, which is why the unchanged cells give "Naam" before the
    // English object exists and "Name" after it.
    const auto header = [&](int col) { return quillet::HeaderText(grid.Cell(col, 0)); };
    EXPECT_EQ(quillet::EmptyWriteText(13),
              QStringLiteral("Het telefoonboek is leeg. Alle 13 vermeldingen op het toestel "
                             "worden gewist. Toch schrijven?"));
    EXPECT_EQ(quillet::UnsavedText(), QStringLiteral("De wijzigingen zijn niet opgeslagen."));
    EXPECT_EQ(header(quillet::PhonebookGrid::kNameColumn), QStringLiteral("Naam"));
    EXPECT_EQ(header(quillet::PhonebookGrid::kNumberColumn), QStringLiteral("Nummer"));
    // An empty entry gets a word of its own, as a blank would be unreadable in a list of
    // differences.
    EXPECT_EQ(quillet::EntryText(""), QStringLiteral("niets"));
    // Stored text has one byte per character: \xE9 must become the letter é, which a UTF-8 reading
    // of that lone byte would not give. The n= and p= marks disappear and two spaces part name
    // from number.
    EXPECT_EQ(quillet::EntryText("n=J\xE9;p=1"), QString::fromUtf8("J\u00e9  1"));
    EXPECT_EQ(quillet::EntryText("n=Kantine Fran\xE7oise;p=0031-20-555 0199"),
              QString::fromUtf8("Kantine Fran\u00e7oise  0031-20-555 0199"));
    // With an empty number the two parting spaces stay at the end; the text is not trimmed.
    EXPECT_EQ(quillet::EntryText("n=Jan;p="), QStringLiteral("Jan  "));
    const English english;
    ASSERT_TRUE(english.Loaded());
    EXPECT_EQ(quillet::EmptyWriteText(13),
              QStringLiteral("The phonebook is empty. All 13 entries on the telephone will be "
                             "erased. Write anyway?"));
    EXPECT_EQ(quillet::UnsavedText(), QStringLiteral("The changes have not been saved."));
    // The stored header words follow the language; a header the user typed stays as typed.
    EXPECT_EQ(header(quillet::PhonebookGrid::kNameColumn), QStringLiteral("Name"));
    EXPECT_EQ(header(quillet::PhonebookGrid::kNumberColumn), QStringLiteral("Number"));
    EXPECT_EQ(quillet::EntryText(""), QStringLiteral("nothing"));
    // Only the exact stored word is translated. The trailing space makes this a header of the
    // user's own, so it stays Dutch although English is on.
    EXPECT_EQ(quillet::HeaderText("Naam "), QStringLiteral("Naam "));
    // A header that is not translated still has its bytes decoded, as entries have.
    EXPECT_EQ(quillet::HeaderText("Telefoon\xE9"), QString::fromUtf8("Telefoon\u00e9"));
}

}  // namespace
