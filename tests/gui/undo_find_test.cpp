// SPDX-License-Identifier: GPL-3.0-or-later
// Undo, redo and find in the real window, driven by the keys a user presses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/form1.hpp"
#include "app/grid_undo.hpp"
#include "app/phonebook_model.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/shown_window.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::GridSnapshot;

class UndoFind : public quillet::testing::ShownWindowTest {
protected:
    void SetUp() override {
        ShownWindowTest::SetUp();
        if (HasFatalFailure()) return;
        auto& cells = form_->GridCells();
        const char* names[] = {"Receptie", "", "Jan de Vries", "Piet", "", "Anja Jansen", "Bas"};
        const char* numbers[] = {"200", "", "0201234567", "", "", "0612", "301"};
        for (int row = 1; row <= 7; ++row) {
            cells.SetCell(1, row, names[row - 1]);
            cells.SetCell(2, row, numbers[row - 1]);
        }
        cells.SetCell(1, 100, "Verborgen");
        form_->Grid->setFocus();
    }

    void Key(QKeyCombination key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    GridSnapshot Cells() const { return GridSnapshot(form_->GridCells()); }
    int CurrentRow() const { return form_->Grid->CurrentRow(); }

    const quillet::test::TempDir dir_{"quillet-undo"};
};

TEST_F(UndoFind, EachCommandIsOneStepUndoneAndRedoneExactly) {
    const std::string file = dir_.File("other.qlf");
    {
        TForm1 other(dialogs_);
        other.GridCells().SetCell(1, 1, "Uit bestand");
        other.GridCells().SetCell(2, 1, "999");
        dialogs_.saveAnswer = QString::fromStdString(file);
        other.Button4->click();
    }
    const struct {
        const char* what;
        std::function<void(TForm1&)> run;
    } commands[] = {
        {"insert",
         [](TForm1& f) {
             f.ClickedRow = 3;
             f.RowInsert->trigger();
         }},
        {"paste",
         [](TForm1& f) {
             f.ClickedRow = 1;
             f.RowCopy->trigger();
             f.ClickedRow = 4;
             f.RowPaste->trigger();
         }},
        {"delete",
         [](TForm1& f) {
             f.ClickedRow = 1;
             f.RowDelete->trigger();
         }},
        {"clean up", [](TForm1& f) { f.Cleanup->trigger(); }},
        {"sort", [](TForm1& f) { f.GridSort->trigger(); }},
        {"load", [](TForm1& f) { f.Button3->click(); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        dialogs_.openAnswer = QString::fromStdString(file);
        const GridSnapshot before = Cells();
        const int steps = form_->Undo->Stack().count();
        c.run(*form_);
        const GridSnapshot after = Cells();
        ASSERT_NE(after, before);
        EXPECT_EQ(form_->Undo->Stack().count(), steps + 1);

        Key(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(Cells(), before);
        Key(Qt::CTRL | Qt::Key_Y);
        EXPECT_EQ(Cells(), after);
        Key(Qt::CTRL | Qt::Key_Z);
        Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        EXPECT_EQ(Cells(), after);
    }
    // Every step stays on the stack: undo walks back to the start.
    for (int i = 0; i < 6; ++i) Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(form_->GridCells().Cell(1, 3), "Jan de Vries");
    EXPECT_EQ(form_->GridCells().Cell(1, 100), "Verborgen");
}

TEST_F(UndoFind, AFetchIsUndoneToTheGridAsItWas) {
    const fs::path directory = dir_ / "phone.qlf";
    fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory);
    quillet::test::PhoneSimProcess phone(QUILLET_PHONE_SIM, {"--directory", directory.string()});
    form_->C_IPList->setEditText(QString::fromStdString(phone.Address()));
    const GridSnapshot before = Cells();
    form_->Button1->click();
    ASSERT_NE(Cells(), before);
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(Cells(), before);
}

TEST_F(UndoFind, TypingInACellIsOneStepAndSavingKeepsTheSteps) {
    QLineEdit* editor = EditCell(1, 0);  // store row 2: empty
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Karin"));
    ASSERT_EQ(form_->GridCells().Cell(1, 2), "Karin");

    dialogs_.saveAnswer = QString::fromStdString(dir_.File("saved.qlf"));
    form_->Button4->click();
    EXPECT_EQ(form_->Undo->Stack().count(), 1);  // the typing; the save adds none

    EditCell(1, 0);
    Key(Qt::CTRL | Qt::Key_Z);  // with the editor open: the window's undo, not the editor's
    EXPECT_EQ(form_->GridCells().Cell(1, 2), "");
    Key(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(form_->GridCells().Cell(1, 2), "Karin");
}

TEST_F(UndoFind, FindSelectsTheNextMatchingRowAndF3WrapsRound) {
    dialogs_.textAnswers = {QStringLiteral("JAN")};
    form_->Grid->SetCurrentRow(1);
    Key(Qt::CTRL | Qt::Key_F);
    ASSERT_EQ(dialogs_.textTitles, (std::vector<std::string>{"Zoeken"}));
    EXPECT_EQ(CurrentRow(), 3);  // "Jan de Vries"
    EXPECT_TRUE(form_->Grid->selectionModel()->isRowSelected(2, {}));
    Key(Qt::Key_F3);
    EXPECT_EQ(CurrentRow(), 6);  // "Anja Jansen"
    Key(Qt::Key_F3);
    EXPECT_EQ(CurrentRow(), 3);  // wrapped round; entry 100 is not shown and not found
    EXPECT_EQ(dialogs_.textTitles.size(), 1u);

    // A number matches too; no match leaves the current row.
    dialogs_.textAnswers.push_back(QStringLiteral("0612"));
    Key(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(CurrentRow(), 6);
    dialogs_.textAnswers.push_back(QStringLiteral("nobody"));
    Key(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(CurrentRow(), 6);
}

}  // namespace
