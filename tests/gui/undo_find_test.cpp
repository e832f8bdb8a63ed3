// SPDX-License-Identifier: GPL-3.0-or-later
// Undo, redo and find in the real window, driven by the keys a user presses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QUndoStack>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/form1.hpp"
#include "app/grid_find.hpp"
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
    // Ctrl+Z gives before, Ctrl+Y and Ctrl+Shift+Z give after again.
    void ExpectUndoAndRedoKeys(const GridSnapshot& before, const GridSnapshot& after) {
        Key(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(Cells(), before);
        Key(Qt::CTRL | Qt::Key_Y);
        EXPECT_EQ(Cells(), after);
        Key(Qt::CTRL | Qt::Key_Z);
        Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        EXPECT_EQ(Cells(), after);
    }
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

        ExpectUndoAndRedoKeys(before, after);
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
    EXPECT_FALSE(QToolTip::isVisible());
    dialogs_.textAnswers.push_back(QStringLiteral("nobody"));
    Key(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(CurrentRow(), 6);
    // The user is told, over the grid, that nothing holds it; F3 tells again.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(),
              Qt::convertFromPlainText(QStringLiteral("Niet gevonden: \"nobody\"")));
    EXPECT_EQ(quillet::NotFoundNote(QStringLiteral("<b>x")),
              QStringLiteral("Niet gevonden: \"<b>x\""));
    QToolTip::hideText();
    Key(Qt::Key_F3);
    EXPECT_EQ(CurrentRow(), 6);
    EXPECT_TRUE(QToolTip::isVisible());
    QToolTip::hideText();
}

// Under a window manager the window gets the focus back only after the find dialog has gone,
// which hides a note shown before it: the note is shown again then.
TEST_F(UndoFind, TheNoteOutlastsTheWindowGettingTheFocusBack) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialogs_.textAnswers = {QStringLiteral("nobody")};
    form_->Finder->Find();
    QToolTip::hideText();  // as the window's activation does
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(),
              Qt::convertFromPlainText(QStringLiteral("Niet gevonden: \"nobody\"")));
    QToolTip::hideText();
}

// Esc in a cell editor drops what was typed since the editor opened; Enter and a click on
// another cell keep it. A command run meanwhile ends the step, and Esc then keeps what the
// command left (a sort must not get an entry overwritten).
TEST_F(UndoFind, EscPutsBackTheCellEnterAndClickKeepTheEdit) {
    enum class End { Esc, Enter, ClickElsewhere, SortThenEsc };
    const struct {
        const char* label;
        int modelRow;  // store row + 1
        End end;
        std::string cell;  // the store cell afterwards
        int steps;
    } cases[] = {
        {"Esc on a filled cell", 2, End::Esc, "Jan de Vries", 0},
        {"Esc on an empty cell", 1, End::Esc, "", 0},
        {"Enter", 1, End::Enter, "Karin", 1},
        {"a click on another cell", 1, End::ClickElsewhere, "Karin", 1},
        {"a sort, then Esc", 1, End::SortThenEsc, "", 2},  // the cell as the sort left it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        QLineEdit* editor = EditCell(c.modelRow, 0);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Karin"));
        const int row = c.modelRow + 1;
        ASSERT_EQ(form_->GridCells().Cell(1, row), "Karin") << "written while typing";
        std::string expected = c.cell;
        switch (c.end) {
            case End::Esc:
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
            case End::Enter:
                QTest::keyClick(editor, Qt::Key_Return);
                break;
            case End::ClickElsewhere: {
                QTableView* grid = form_->Grid;
                const QRect other = grid->visualRect(grid->model()->index(5, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
                break;
            }
            case End::SortThenEsc:
                form_->GridSort->trigger();
                ASSERT_EQ(QApplication::focusWidget(), editor) << "the editor stays open";
                expected = form_->GridCells().Cell(1, row);
                QTest::keyClick(editor, Qt::Key_Escape);
                break;
        }
        QApplication::processEvents();
        EXPECT_EQ(form_->GridCells().Cell(1, row), expected);
        EXPECT_EQ(form_->Undo->Stack().count(), c.steps);
        EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), editor)
            << "the editor closed";
        if (c.end == End::SortThenEsc) {
            std::multiset<std::string> names;
            for (int r = 1; r <= 99; ++r)
                if (!form_->GridCells().Cell(1, r).empty())
                    names.insert(form_->GridCells().Cell(1, r));
            EXPECT_EQ(names, (std::multiset<std::string>{"Anja Jansen", "Bas", "Jan de Vries",
                                                         "Karin", "Piet", "Receptie"}));
        }
    }
}

// Undo, redo and find are the window's keys wherever the focus is; the log pane has no undo of
// its own, so its Ctrl+Z undoes the grid.
TEST_F(UndoFind, UndoRedoAndFindWorkWhereverTheFocusIs) {
    const struct {
        const char* label;
        std::function<QWidget*(TForm1&)> place;
    } places[] = {
        {"grid", [](TForm1& f) -> QWidget* { return f.Grid; }},
        {"log pane", [](TForm1& f) -> QWidget* { return f.LogW; }},
        {"address box", [](TForm1& f) -> QWidget* { return f.C_IPList; }},
        {"file box", [](TForm1& f) -> QWidget* { return f.C_File; }},
        {"button", [](TForm1& f) -> QWidget* { return f.Button3; }},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.label);
        SetUp();
        const GridSnapshot before = Cells();
        form_->Cleanup->trigger();
        const GridSnapshot after = Cells();
        ASSERT_NE(after, before);
        QWidget* place = p.place(*form_);
        place->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(place == QApplication::focusWidget() ||
                    place->isAncestorOf(QApplication::focusWidget()));

        ExpectUndoAndRedoKeys(before, after);

        dialogs_.textTitles.clear();
        dialogs_.textAnswers = {QStringLiteral("bas")};
        Key(Qt::CTRL | Qt::Key_F);
        EXPECT_EQ(dialogs_.textTitles, (std::vector<std::string>{"Zoeken"}));
        EXPECT_EQ(form_->GridCells().Cell(1, CurrentRow()), "Bas");
    }
}

// Text typed into the log pane stays: Ctrl+Z there is the grid's.
TEST_F(UndoFind, TypingInTheLogPaneIsNotUndone) {
    form_->Cleanup->trigger();
    form_->LogW->setFocus();
    QTest::keyClicks(form_->LogW, QStringLiteral("notitie"));
    Key(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(form_->GridCells().Cell(1, 2), "") << "the clean-up was undone";
    EXPECT_TRUE(form_->LogW->toPlainText().contains(QStringLiteral("notitie")));
}

// The address and file boxes undo their own typing first, then the grid's steps.
TEST_F(UndoFind, TheBoxesUndoTheirOwnTypingFirst) {
    for (const char* name : {"C_IPList", "C_File"}) {
        SCOPED_TRACE(name);
        SetUp();
        const GridSnapshot before = Cells();
        form_->Cleanup->trigger();
        const GridSnapshot after = Cells();
        auto* box = form_->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("10.0.0.5"));
        ASSERT_EQ(box->currentText(), QStringLiteral("10.0.0.5"));

        Key(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(box->currentText(), QString());
        EXPECT_EQ(Cells(), after);
        Key(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(Cells(), before);
        EXPECT_EQ(box->currentText(), QString());
    }
}

}  // namespace
