// SPDX-License-Identifier: GPL-3.0-or-later
// A restore from "Vorige inhoud": the version keeps its number and stays chosen, and the grid
// shows what the telephone now holds, so that "Schrijf naar toestel" next writes the same again;
// over edits not saved it asks first, and Annuleren keeps them.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "app/form1.hpp"
#include "app/office/history_dialog.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/phone_with_history.hpp"

namespace {

using quillet::HistoryDialog;
using quillet::testing::AnsweringDialogs;

class HistoryRestore : public quillet::testing::PhoneWithHistory {
protected:
    // Two writes keep two versions (1: the simulator's sample, 2: "Eerste"); the grid then
    // holds "Tweede", written, and the address box names another telephone. The dialog is
    // open with version 2 chosen.
    void SetUp() override {
        form_.C_IPList->setEditText(PhoneAddress());
        for (const char* name : {"Eerste", "Tweede"}) {
            form_.GridCells().SetCell(1, 1, name);
            form_.GridCells().SetCell(2, 1, "100");
            QTest::mouseClick(form_.Button2, Qt::LeftButton);
        }
        form_.C_IPList->setEditText(QStringLiteral("127.0.0.1:1"));
        form_.MoreMenu->findChild<QAction*>(QStringLiteral("EarlierContents"))->trigger();
        dialog_ = form_.findChild<HistoryDialog*>();
        ASSERT_NE(dialog_, nullptr);
        ASSERT_EQ(dialog_->Versions->rowCount(), 2) << form_.LogW->toPlainText().toStdString();
        dialog_->Versions->selectRow(0);
        ASSERT_EQ(dialog_->Versions->item(0, 0)->text(), QStringLiteral("2"));
    }

    // Restores the chosen version; the list then holds three, the new newest being "Tweede".
    void Restore() {
        QTest::mouseClick(dialog_->Restore, Qt::LeftButton);
        ASSERT_EQ(dialog_->Versions->rowCount(), 3) << form_.LogW->toPlainText().toStdString();
        EXPECT_EQ(dialog_->Versions->item(0, 0)->text(), QStringLiteral("3"));
        const int chosen = dialog_->Versions->currentRow();
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(dialog_->Versions->item(chosen, 0)->text(), QStringLiteral("2"));
    }

    AnsweringDialogs dialogs_;
    TForm1 form_{dialogs_};
    HistoryDialog* dialog_ = nullptr;
};

TEST_F(HistoryRestore, TheVersionKeepsItsNumberAndTheGridShowsIt) {
    Restore();
    EXPECT_EQ(dialog_->Status->text(),
              QStringLiteral("Versie 2 is teruggezet. Het venster toont nu deze inhoud."));
    EXPECT_TRUE(dialogs_.unsavedQuestions.empty());
    EXPECT_EQ(form_.GridCells().Cell(1, 1), "Eerste");
    EXPECT_EQ(form_.GridCells().Cell(1, 0), "Naam");
    EXPECT_EQ(form_.C_IPList->currentText(), PhoneAddress());
    // One undo step; the grid counts as written: nothing to ask on closing.
    form_.EditUndo->trigger();
    EXPECT_EQ(form_.GridCells().Cell(1, 1), "Tweede");
    form_.EditRedo->trigger();
    EXPECT_TRUE(form_.MayDropEdits());
    EXPECT_TRUE(dialogs_.unsavedQuestions.empty());
    // The reflex write sends the restored version again, to the telephone it came from.
    QTest::mouseClick(form_.Button2, Qt::LeftButton);
    quillet::PhonebookGrid now;
    now.InitLayout();
    ASSERT_TRUE(form_.FetchDirectoryFrom(PhoneAddress(), now));
    EXPECT_EQ(now.Cell(1, 1), "Eerste");
}

TEST_F(HistoryRestore, EditsNotSavedAreAskedForAndAnnulerenKeepsThem) {
    form_.GridCells().SetCell(1, 5, "Piet");
    dialogs_.unsavedAnswer = quillet::UnsavedAnswer::Cancel;
    Restore();
    EXPECT_EQ(dialogs_.unsavedQuestions.size(), 1u);
    EXPECT_EQ(dialog_->Status->text(),
              QStringLiteral("Versie 2 is teruggezet. Het venster is niet gewijzigd."));
    EXPECT_EQ(form_.GridCells().Cell(1, 1), "Tweede");
    EXPECT_EQ(form_.GridCells().Cell(1, 5), "Piet");
    EXPECT_EQ(form_.C_IPList->currentText(), QStringLiteral("127.0.0.1:1"));
}

}  // namespace
