// SPDX-License-Identifier: GPL-3.0-or-later
// "Schrijf naar meerdere toestellen..." with a list as an office types it: one question before
// many telephones are overwritten, failures that are easy to find, a list written whole.
#include <QCheckBox>
#include <QPlainTextEdit>

#include "gui/office_fixture.hpp"

namespace {

using quillet::MultiWriteDialog;
using quillet::testing::AnsweringDialogs;
using quillet::testing::OfficeDialogs;

// Writing to a list asks once, naming how many (Nee: nothing is sent); a line that is no address
// is named by its number. After the run the summary names the telephones that failed, and they
// can be shown alone; a list written whole leaves nothing unsaved.
TEST_F(OfficeDialogs, AListIsAskedForOnceAndItsFailuresAreEasyToFind) {
    const std::vector<std::string> phones = StartGroup(2);
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    FillGrid(form, "Kantoor");
    form.show();
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);

    dialog->Addresses->setPlainText(
        QString::fromStdString(phones[0] + "\n# receptie\n10.0.0.5<cr>TOFILE=x\n"));
    QTest::mouseClick(dialog->Write, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].text,
              "Regel 3 is geen adres van een toestel: 10.0.0.5<cr>TOFILE=x");
    EXPECT_TRUE(dialogs.questions.empty());

    const std::string dead = "127.0.0.1:1";
    dialog->Addresses->setPlainText(QString::fromStdString(phones[0] + "\n" + dead + "\n"));
    dialogs.yesNoAnswer = false;
    QTest::mouseClick(dialog->Write, Qt::LeftButton);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "2 toestellen worden overschreven. Doorgaan?");
    EXPECT_EQ(dialog->Rows->rowCount(), 0);
    EXPECT_EQ(Versions(HistoryFolder(phones[0])), 0u) << "Nee: nothing sent";

    dialogs.yesNoAnswer = true;
    WriteAndWait(*dialog);
    EXPECT_EQ(States(*dialog),
              (QStringList{QStringLiteral("geschreven"), QStringLiteral("mislukt")}));
    EXPECT_TRUE(dialog->Summary->text().endsWith(QStringLiteral("; mislukt: ") +
                                                 QString::fromStdString(dead)))
        << dialog->Summary->text().toStdString();
    dialog->OnlyFailed->setChecked(true);
    EXPECT_TRUE(dialog->Rows->isRowHidden(0));
    EXPECT_FALSE(dialog->Rows->isRowHidden(1));
    dialog->OnlyFailed->setChecked(false);
    EXPECT_FALSE(dialog->Rows->isRowHidden(0));

    // Not every telephone holds the grid: closing still asks.
    dialogs.unsavedAnswer = quillet::UnsavedAnswer::Cancel;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 1u);

    // One telephone: no question before it; written whole, nothing is left unsaved.
    dialog->Addresses->setPlainText(QString::fromStdString(phones[1]));
    WriteAndWait(*dialog);
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(States(*dialog), QStringList{QStringLiteral("geschreven")});
    dialog->close();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 1u);
}

// At its first size the results table shows a list of 30 nearly whole.
TEST_F(OfficeDialogs, TheResultsTableShowsMostOfAListOfThirty) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    dialog->Rows->setRowCount(30);
    QTest::qWait(0);
    const int shown = dialog->Rows->viewport()->height() / dialog->Rows->rowHeight(0);
    EXPECT_GE(shown, 14) << dialog->Rows->viewport()->height();
}

}  // namespace
