// SPDX-License-Identifier: GPL-3.0-or-later
// Right clicks on the grid and the six commands of its context menu, driven through the real
// window: the click goes through the window system, the command is chosen in the open menu.
#include "gui/row_menu.hpp"

#include <QTimer>
#include <climits>

namespace {

using quillet::testing::RowMenu;

TEST_F(RowMenu, RightClickSetsClickedRowCurrentRowAndEnabling) {
    enum class Where { NameCell, NumberColumn, Header, Corner, RightOfColumns };
    const struct {
        const char* what;
        Where where;
        int row;  // row under the pointer where it has one
        std::string copied;
        int clicked;
        int current;  // -1: the current row stays where it was (row 5)
        std::vector<bool> enabled;
    } cases[] = {
        {"filled row", Where::NameCell, 3, "", 3, 3, {true, true, false, true}},
        {"filled, copied", Where::NameCell, 3, "A;1", 3, 3, {true, true, true, true}},
        {"row with only a number", Where::NameCell, 7, "", 7, 7, {true, true, false, true}},
        {"row of spaces", Where::NameCell, 4, "", 4, 4, {true, false, false, true}},
        {"spaces, copied", Where::NameCell, 4, "A;1", 4, 4, {true, false, true, true}},
        {"entry number, copied", Where::NumberColumn, 8, "A;1", 8, 8, {true, false, true, true}},
        {"header row", Where::Header, 0, "A;1", 0, 0, {false, false, false, false}},
        // The corner above the entry numbers is part of the header row.
        {"corner cell", Where::Corner, 0, "A;1", 0, 0, {false, false, false, false}},
        {"outside any cell", Where::RightOfColumns, 3, "A;1", -1, -1, {false, false, false, false}},
    };
    SetRow(3, "Jan", "0612");
    SetRow(4, "  ", " \t");
    SetRow(7, "", "201");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Start from a data row current and every item enabled.
        Grid()->setCurrentIndex(Grid()->model()->index(4, 0));
        ASSERT_EQ(form_->Grid->CurrentRow(), 5);
        for (QAction* action : form_->PUMenu->actions()) action->setEnabled(true);
        form_->CopiedRow = c.copied;

        switch (c.where) {
            case Where::NameCell:
                RightClickCell(1, c.row);
                break;
            case Where::NumberColumn: {
                QHeaderView* numbers = Grid()->verticalHeader();
                RightClick(numbers->viewport(), {10, CellPoint(1, c.row).y()});
                break;
            }
            case Where::Header: {
                QHeaderView* header = Grid()->horizontalHeader();
                RightClick(header->viewport(), {CellPoint(1, 1).x(), header->height() / 2});
                break;
            }
            case Where::Corner: {
                QWidget* corner = nullptr;
                for (QObject* child : Grid()->children())
                    if (child->inherits("QTableCornerButton"))
                        corner = qobject_cast<QWidget*>(child);
                ASSERT_NE(corner, nullptr);
                ASSERT_TRUE(corner->isVisible());
                RightClick(corner, corner->rect().center());
                break;
            }
            case Where::RightOfColumns:
                RightClick(Grid()->viewport(), {250, CellPoint(1, c.row).y()});
                break;
        }

        EXPECT_EQ(form_->ClickedRow, c.clicked);
        EXPECT_EQ(form_->Grid->CurrentRow(), c.current == -1 ? 5 : c.current);
        EXPECT_EQ(RowItemsEnabled(), c.enabled);
        EXPECT_TRUE(form_->Cleanup->isEnabled());
        EXPECT_TRUE(form_->GridSort->isEnabled());
        EXPECT_EQ(form_->CopiedRow, c.copied);
        CloseMenu();
    }
    EXPECT_EQ(Cells().Cell(1, 3), "Jan");
    EXPECT_EQ(Cells().Cell(1, 4), "  ");
}

// Text typed into an empty row is seen by the right click that follows at once.
TEST_F(RowMenu, NameJustTypedEnablesCopy) {
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->model()->index(5, 0));
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Piet"));

    // On the row's number: a right click on the open editor itself opens the editor's own menu.
    RightClickCell(2, 6);
    EXPECT_EQ(form_->ClickedRow, 6);
    EXPECT_TRUE(form_->RowCopy->isEnabled());
    Choose(form_->RowCopy);
    EXPECT_EQ(form_->CopiedRow, "Piet;");
}

TEST_F(RowMenu, RightClickOnTheOpenEditorOpensTheRowMenu) {
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->model()->index(5, 0));
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Piet"));

    // Over the editor itself: the row menu, not the line edit's own edit menu.
    RightClick(editor, editor->rect().center());
    EXPECT_EQ(form_->ClickedRow, 6);
    EXPECT_TRUE(form_->RowCopy->isEnabled());
    Choose(form_->RowCopy);
    EXPECT_EQ(form_->CopiedRow, "Piet;");
    EXPECT_EQ(editor->text(), QStringLiteral("Piet"));
}

// A right click on the header makes the header row current and editable in place; a later
// right click on a data row hands the current row back to the cells.
TEST_F(RowMenu, HeaderRowBecomesCurrentAndEditable) {
    Grid()->setCurrentIndex(Grid()->model()->index(1, 0));  // name of entry 2
    QHeaderView* header = Grid()->horizontalHeader();
    RightClick(header->viewport(), {CellPoint(2, 1).x(), header->height() / 2});
    CloseMenu();
    ASSERT_EQ(form_->Grid->CurrentRow(), 0);

    // The header editor sits over the current column's section and holds its text.
    auto* editor = form_->findChild<QLineEdit*>(QStringLiteral("HeaderEditor"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Nummer"));
    EXPECT_EQ(editor->geometry().left(), header->sectionViewportPosition(1));
    EXPECT_EQ(editor->width(), header->sectionSize(1));

    QTest::keyClicks(editor, QStringLiteral("s"));
    EXPECT_EQ(Cells().Cell(2, 0), "Nummers");
    EXPECT_EQ(Grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nummers"));

    // No command of the menu touches the header row, even if triggered by hand.
    form_->RowInsertClick();
    form_->RowDeleteClick();
    form_->RowPasteClick();
    EXPECT_EQ(Cells().Cell(1, 0), "Naam");
    EXPECT_EQ(Cells().Cell(2, 0), "Nummers");

    RightClickCell(1, 4);
    CloseMenu();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(form_->Grid->CurrentRow(), 4);
    EXPECT_EQ(Grid()->currentIndex(), Grid()->model()->index(3, 0));  // the cell clicked
    EXPECT_EQ(Cells().Cell(2, 0), "Nummers");
}

// Each command chosen from the real menu, with the grid before and after (names of rows 1..5).
TEST_F(RowMenu, CommandsChosenFromTheMenuChangeTheGrid) {
    struct Step {
        int row;
        QAction* TForm1::*item;
    };
    const struct {
        const char* what;
        std::vector<std::string> before;
        std::vector<Step> steps;
        std::vector<std::string> after;
    } cases[] = {
        {"insert", {"A", "B", "C", "", ""}, {{2, &TForm1::RowInsert}}, {"A", "", "B", "C", ""}},
        {"delete", {"A", "B", "C", "", ""}, {{2, &TForm1::RowDelete}}, {"A", "C", "", "", ""}},
        {"copy then paste on a filled row",
         {"A", "B", "C", "", ""},
         {{1, &TForm1::RowCopy}, {3, &TForm1::RowPaste}},
         {"A", "B", "A", "C", ""}},
        {"copy then paste on a blank row",
         {"A", "B", "", "", ""},
         {{2, &TForm1::RowCopy}, {4, &TForm1::RowPaste}},
         {"A", "B", "", "B", ""}},
        {"clean up", {"", "B", "", "A", ""}, {{1, &TForm1::Cleanup}}, {"B", "A", "", "", ""}},
        {"sort", {"c", "B", "", "a", "A"}, {{1, &TForm1::GridSort}}, {"A", "B", "a", "c", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 1; row <= 99; ++row) SetRow(row, "", "");
        for (int i = 0; i < 5; ++i)
            SetRow(i + 1, c.before[i], c.before[i].empty() ? "" : "n" + c.before[i]);
        SetRow(100, "Z", "n100");
        form_->CopiedRow.clear();

        for (const Step& step : c.steps) {
            // The number column: the previous step's editor stays open over a name cell.
            RightClickCell(2, step.row);
            Choose(form_.get()->*step.item);
            EXPECT_EQ(form_->ClickedRow, step.row);  // commands never change it
        }
        EXPECT_EQ(Names(1, 5), c.after);
        // Each number moved with its name.
        for (int row = 1; row <= 5; ++row) {
            const std::string& name = Cells().Cell(1, row);
            EXPECT_EQ(Cells().Cell(2, row), name.empty() ? "" : "n" + name) << "row " << row;
        }
        EXPECT_EQ(Cells().Cell(1, 100), "Z");
        EXPECT_EQ(Cells().Cell(1, 0), "Naam");
        ExpectEntryNumbers();
    }
}

// Chosen from the header row's menu, whose editor then has the focus, a command is undone by
// the next Ctrl+Z, without a click in the grid first.
TEST_F(RowMenu, UndoKeysWorkAtOnceAfterTheHeaderRowsMenu) {
    for (const bool corner : {true, false}) {
        SCOPED_TRACE(corner ? "corner cell" : "header cell");
        for (int row = 1; row <= 99; ++row) SetRow(row, "", "");
        SetRow(1, "c", "3");
        SetRow(2, "a", "1");
        Grid()->setCurrentIndex(Grid()->model()->index(4, 0));  // the header editor closes
        QWidget* cornerButton = nullptr;
        for (QObject* child : Grid()->children())
            if (child->inherits("QTableCornerButton")) cornerButton = qobject_cast<QWidget*>(child);
        ASSERT_NE(cornerButton, nullptr);
        if (corner) {
            RightClick(cornerButton, cornerButton->rect().center());
        } else {
            QHeaderView* header = Grid()->horizontalHeader();
            RightClick(header->viewport(), {CellPoint(1, 1).x(), header->height() / 2});
        }
        Choose(form_->GridSort);
        ASSERT_EQ(Names(1, 2), (std::vector<std::string>{"a", "c"}));

        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Names(1, 2), (std::vector<std::string>{"c", "a"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Names(1, 2), (std::vector<std::string>{"a", "c"}));
    }
}

// However the menu's handlers are reached, a clicked row outside 1..99 changes nothing.
TEST_F(RowMenu, RowCommandsIgnoreRowsOutsideTheDataRows) {
    for (int row = 1; row <= 99; ++row) SetRow(row, "N" + std::to_string(row), "1");
    SetRow(100, "Z", "n100");
    const std::vector<std::string> before = Names(0, 100);
    form_->CopiedRow = "kept;1";
    for (const int clicked : {0, -1, 100, 101, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(clicked);
        form_->ClickedRow = clicked;
        form_->RowInsertClick();
        form_->RowCopyClick();
        form_->RowPasteClick();
        form_->RowDeleteClick();
        EXPECT_EQ(Names(0, 100), before);
        EXPECT_EQ(form_->CopiedRow, "kept;1");
    }
    ExpectEntryNumbers();
}

// An open cell editor shows what a command wrote into its cell.
TEST_F(RowMenu, OpenEditorShowsTheCommandsResult) {
    SetRow(1, "A", "1");
    SetRow(2, "B", "2");
    Grid()->setFocus();
    Grid()->setCurrentIndex(Grid()->model()->index(0, 0));  // name of entry 1, its editor open
    QApplication::processEvents();

    RightClickCell(1, 1);  // on the open editor's cell: the editor stays
    Choose(form_->RowDelete);
    QLineEdit* editor = nullptr;
    for (auto* child : Grid()->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) editor = child;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(form_->Grid->CurrentRow(), 1);
    EXPECT_EQ(Cells().Cell(1, 1), "B");
    EXPECT_EQ(editor->text(), QStringLiteral("B"));
}

// The sort pauses after its first swap (and then every few milliseconds); a cell edited in a
// pause takes part in the rest of the sort.
TEST_F(RowMenu, CellEditedWhileTheSortPausesIsHonoured) {
    SetRow(1, "D", "nD");
    SetRow(2, "C", "nC");
    SetRow(3, "B", "nB");
    SetRow(4, "A", "nA");

    // Runs in every pause of the event loop; edits once, after the first swap (C before D).
    QTimer editor;
    editor.setInterval(0);
    int edits = 0;
    QObject::connect(&editor, &QTimer::timeout, [&] {
        if (edits == 0 && Cells().Cell(1, 1) == "C") {
            QAbstractItemModel* model = Grid()->model();
            model->setData(model->index(0, 0), QStringLiteral("Zed"));
            ++edits;
        }
    });

    RightClickCell(1, 1);
    editor.start();
    Choose(form_->GridSort);
    editor.stop();

    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Names(1, 4), (std::vector<std::string>{"A", "B", "D", "Zed"}));
    // The edited name kept the number of the row it was typed into.
    EXPECT_EQ(Cells().Cell(2, 4), "nC");
    EXPECT_EQ(Cells().Cell(2, 1), "nA");
}

}  // namespace
