// SPDX-License-Identifier: GPL-3.0-or-later
// "Schrijf naar toestel" asks first when the telephone would lose data; Nee sends nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Clicks Button2 of a real form against a simulated telephone, then judges by the recorded dialogs
// whether a question was asked and by the telephone's directory file whether anything was sent.
// Each round makes a fresh copy of the sample directory, starts a simulator on it and keeps the
// file's bytes, so a later difference means the write got through. The Ja or Nee must be set
// before the click, since the dialogs answer during it. The first test covers entries that lose
// data, the second a grid with nothing readable in it.
TEST(WriteQuestion, AskedOnlyWhenTheTelephoneWouldLoseData) {
    const quillet::test::TempDir dir("quillet-write-question");
    const fs::path directory = dir / "phone.qlf";
    const struct {
        const char* label;
        std::function<void(quillet::PhonebookGrid&)> edit;
        bool yes;
        const char* question;  // null: none asked
        bool sent;
    } cases[] = {
        // Row 1's name keeps the directory from being empty.
        {"a number without a name, Nee",
         [](quillet::PhonebookGrid& g) {
             g.SetCell(1, 1, "Jan");
             // Column 2 is the number; column 1 of row 8 stays empty, which is what the question
             // reports as "regel 8".
             g.SetCell(2, 8, "0201234567");
         },
         false,
         "1 regel verliest gegevens op het toestel (regel 8: nummer zonder naam). Toch "
         "schrijven?",
         false},
        {"a number without a name, Ja",
         [](quillet::PhonebookGrid& g) {
             g.SetCell(1, 1, "Jan");
             g.SetCell(2, 8, "0201234567");
         },
         true,
         "1 regel verliest gegevens op het toestel (regel 8: nummer zonder naam). Toch "
         "schrijven?",
         true},
        {"two entries",
         [](quillet::PhonebookGrid& g) {
             g.SetCell(1, 1, "Jan");
             g.SetCell(2, 3, "201");
             // Row 12 has both a name and a number, so the semicolon is its only problem, while
             // row 3 lacks the name. That gives two entries with different reasons.
             g.SetCell(1, 12, "A;B");
             g.SetCell(2, 12, "202");
         },
         false,
         "2 regels verliezen gegevens op het toestel (regel 3: nummer zonder naam, regel 12: "
         "\";\" in de naam). Toch schrijven?",
         false},
        {"a warning only",
         [](quillet::PhonebookGrid& g) {
             g.SetCell(1, 2, "Jan");
             // The x makes the number undialable, which is only a warning. The prepared answer is
             // Nee, so a question asked by mistake would also stop the write and fail the check on
             // sent.
             g.SetCell(2, 2, "20x1");
         },
         false, nullptr, true},
        {"nothing to say", [](quillet::PhonebookGrid& g) { g.SetCell(1, 2, "Jan"); }, false,
         nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The file of the round before is still there and may have been written to; without
        // overwrite_existing the copy would throw from the second round on.
        fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory, fs::copy_options::overwrite_existing);
        quillet::test::PhoneSimProcess phone(QUILLET_PHONE_SIM,
                                             {"--directory", directory.string()});
        const std::string stored = quillet::test::ReadFileBytes(directory);
        quillet::testing::AnsweringDialogs dialogs;
        dialogs.yesNoAnswer = c.yes;
        TForm1 form(dialogs);
        form.show();
        form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
        c.edit(form.GridCells());
        // Taken just before the click, so that text already in the log does not count as logged by
        // the write.
        const QString logBefore = form.LogW->toPlainText();
        form.Button2->click();

        // The ASSERT also guards the questions[0] below, which would be out of range if nothing
        // was asked.
        ASSERT_EQ(dialogs.questions.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_EQ(dialogs.questions[0].caption, "Quillet");
            EXPECT_EQ(dialogs.questions[0].text, c.question);
        }
        // The file is read straight after click() with no waiting, so this relies on the transfer
        // being finished when click() returns.
        EXPECT_EQ(quillet::test::ReadFileBytes(directory) != stored, c.sent);
        if (!c.sent) {
            EXPECT_EQ(form.LogW->toPlainText(), logBefore) << "nothing logged";
        }
    }
}

// The grid right after start is empty while the address box names the last telephone: one click
// would wipe it. The question comes after the read, which knows what the telephone holds.
TEST(WriteQuestion, AnEmptyDirectoryOverEntriesIsAskedAboutWithNeeTheDefault) {
    const quillet::test::TempDir dir("quillet-empty-write");
    const fs::path directory = dir / "phone.qlf";
    // Names of blanks post nothing anyone can read: that directory is as empty.
    const auto blankNames = [](quillet::PhonebookGrid& g) {
        // Row 1 has a number beside its blank name, yet the one question expected is that of the
        // empty directory, not that of a number without a name.
        g.SetCell(1, 1, " ");
        g.SetCell(2, 1, "201");
        g.SetCell(1, 2, "   ");
    };
    // The four rounds pair each answer with each kind of emptiness. The first element spells out
    // the pair type because the list's element type is deduced from it; the others can then be
    // bare braces.
    for (const auto& [yes, edit] :
         {std::pair<bool, std::function<void(quillet::PhonebookGrid&)>>{false, {}},
          {true, {}},
          {false, blankNames},
          {true, blankNames}}) {
        SCOPED_TRACE(yes ? "Ja" : "Nee");
        SCOPED_TRACE(edit ? "blank names" : "empty grid");
        fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory, fs::copy_options::overwrite_existing);
        quillet::test::PhoneSimProcess phone(QUILLET_PHONE_SIM,
                                             {"--directory", directory.string()});
        const std::string stored = quillet::test::ReadFileBytes(directory);
        quillet::testing::AnsweringDialogs dialogs;
        dialogs.yesNoAnswer = yes;
        TForm1 form(dialogs);
        form.show();
        form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
        // An empty std::function stands for the untouched grid; calling it would throw, hence the
        // test.
        if (edit) edit(form.GridCells());
        form.Button2->click();

        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].caption, "Quillet");
        // The 13 are the telephone's entries from the sample copy; the grid here never held them.
        EXPECT_EQ(dialogs.questions[0].text,
                  "Het telefoonboek is leeg. Alle 13 vermeldingen op het toestel worden gewist. "
                  "Toch schrijven?");
        EXPECT_EQ(quillet::test::ReadFileBytes(directory) != stored, yes);
        // A Nee ends the log with "Not saved!", unlike a Nee in the first test, which leaves the
        // log as it was: here the telephone has already been read when the question comes.
        EXPECT_EQ(form.LogW->toPlainText().endsWith("Not saved!"), !yes)
            << form.LogW->toPlainText().toStdString();
    }
}

}  // namespace
