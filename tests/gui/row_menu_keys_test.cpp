// SPDX-License-Identifier: GPL-3.0-or-later
// Where the row menu acts: the menu key and Shift+F10 open it on the current row, and a right
// click makes the clicked cell current without opening an editor on it or leaving one open.
#include <QComboBox>

#include "gui/row_menu.hpp"

namespace {

using quillet::testing::RowMenu;

// The menu key and Shift+F10 open the menu on the current row, wherever the focus is in the
// grid; the last right click, on another row, no longer counts.
TEST_F(RowMenu, MenuFromTheKeyboardActsOnTheCurrentRow) {
    enum class Focus { CellEditor, GridWithoutEditor, HeaderEditor };
    const struct {
        const char* what;
        Focus focus;
        int current;
        std::vector<bool> enabled;
    } cases[] = {
        {"in the open editor of row 12", Focus::CellEditor, 12, {true, true, true, true}},
        {"row 12 current, its editor closed",
         Focus::GridWithoutEditor,
         12,
         {true, true, true, true}},
        {"entry 1", Focus::CellEditor, 1, {true, true, true, true}},
        {"entry 99", Focus::CellEditor, 99, {true, true, true, true}},
        {"the header row", Focus::HeaderEditor, 0, {false, false, false, false}},
    };
    for (const MenuKey key : {MenuKey::Menu, MenuKey::ShiftF10}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (key == MenuKey::Menu ? ", menu key" : ", Shift+F10"));
            for (int row = 1; row <= 99; ++row) SetRow(row, "N" + std::to_string(row), "1");
            form_->CopiedRow = "A;1";
            Grid()->scrollToTop();
            RightClickCell(1, 3);
            CloseMenu();

            Grid()->setFocus();
            if (c.focus == Focus::HeaderEditor) {
                form_->Grid->SetCurrentRow(0);
            } else {
                Grid()->scrollTo(Grid()->model()->index(c.current - 1, 0));
                LeftClickCell(1, c.current);
                ASSERT_NE(OpenCellEditor(), nullptr);
                if (c.focus == Focus::GridWithoutEditor) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    ASSERT_EQ(OpenCellEditor(), nullptr);
                }
            }
            ASSERT_EQ(form_->Grid->CurrentRow(), c.current);
            PressMenuKey(key);
            ASSERT_EQ(QApplication::activePopupWidget(), form_->PUMenu);
            EXPECT_EQ(form_->ClickedRow, c.current);
            EXPECT_EQ(RowItemsEnabled(), c.enabled);
            EXPECT_TRUE(form_->Cleanup->isEnabled());
            EXPECT_TRUE(form_->GridSort->isEnabled());
            if (c.current == 0) {
                CloseMenu();
                EXPECT_EQ(Cells().Cell(1, 3), "N3");
                continue;
            }
            Choose(form_->RowDelete);
            // The current row went, not the row right-clicked before.
            for (int row = 1; row <= 99; ++row) {
                const int was = row < c.current ? row : row + 1;
                ASSERT_EQ(Cells().Cell(1, row), was <= 99 ? "N" + std::to_string(was) : "")
                    << "row " << row;
            }
            if (QLineEdit* editor = OpenCellEditor()) {
                EXPECT_EQ(editor->text().toStdString(), Cells().Cell(1, c.current));
            }
        }
    }
    ExpectEntryNumbers();
}

// Before any right click the keyboard's menu acts on the current row too; with no current cell
// it offers only the two commands for the whole grid.
TEST_F(RowMenu, MenuFromTheKeyboardBeforeAnyRightClick) {
    SetRow(1, "A", "1");
    SetRow(2, "B", "2");
    Grid()->setFocus();
    LeftClickCell(2, 2);
    PressMenuKey(MenuKey::ShiftF10);
    ASSERT_EQ(QApplication::activePopupWidget(), form_->PUMenu);
    EXPECT_EQ(RowItemsEnabled(), (std::vector<bool>{true, true, false, true}));
    Choose(form_->RowCopy);
    EXPECT_EQ(form_->CopiedRow, "B;2");

    // No cell current (as before the grid first had the focus): only the commands on the whole
    // grid.
    form_->C_IPList->setFocus();
    Grid()->selectionModel()->clearCurrentIndex();
    ASSERT_EQ(form_->Grid->CurrentRow(), -1);
    form_->GridMenuKey();
    ASSERT_EQ(QApplication::activePopupWidget(), form_->PUMenu);
    EXPECT_EQ(form_->ClickedRow, -1);
    EXPECT_EQ(RowItemsEnabled(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(form_->Cleanup->isEnabled());
    EXPECT_TRUE(form_->GridSort->isEnabled());
    CloseMenu();
}

// A right click makes the clicked cell current and opens no editor; an editor open on another
// cell closes, so the next key typed never lands in a cell the user did not point at.
TEST_F(RowMenu, RightClickMakesTheClickedCellCurrentWithoutAnEditor) {
    enum class Where { Name, Number, EntryNumber };
    const struct {
        const char* what;
        Where where;
        int row;
        QModelIndex (*expectedCurrent)(QAbstractItemModel&);  // model index after the click
        int typedCol;                                         // store column the typing reaches
    } cases[] = {
        {"another row's name", Where::Name, 7, [](QAbstractItemModel& m) { return m.index(6, 0); },
         1},
        {"another row's number", Where::Number, 7,
         [](QAbstractItemModel& m) { return m.index(6, 1); }, 2},
        {"the same row's name", Where::Name, 3, [](QAbstractItemModel& m) { return m.index(2, 0); },
         1},
        // The entry numbers are no cell to edit: the column stays.
        {"another row's entry number", Where::EntryNumber, 7,
         [](QAbstractItemModel& m) { return m.index(6, 1); }, 2},
        {"entry 1's name", Where::Name, 1, [](QAbstractItemModel& m) { return m.index(0, 0); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 1; row <= 9; ++row)
            SetRow(row, "N" + std::to_string(row), "0" + std::to_string(row));
        // A click on entry 3's number opens its editor.
        Grid()->scrollToTop();
        Grid()->setFocus();
        LeftClickCell(2, 3);
        ASSERT_NE(OpenCellEditor(), nullptr);

        switch (c.where) {
            case Where::Name:
                RightClickCell(1, c.row);
                break;
            case Where::Number:
                RightClickCell(2, c.row);
                break;
            case Where::EntryNumber:
                RightClick(Grid()->verticalHeader()->viewport(), {10, CellPoint(1, c.row).y()});
                break;
        }
        EXPECT_EQ(OpenCellEditor(), nullptr);
        EXPECT_EQ(Grid()->currentIndex(), c.expectedCurrent(*Grid()->model()));
        CloseMenu();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QStringLiteral("X"));

        for (int row = 1; row <= 9; ++row) {
            const std::string name = "N" + std::to_string(row);
            const std::string number = "0" + std::to_string(row);
            const bool typed = row == c.row;
            EXPECT_EQ(Cells().Cell(1, row), typed && c.typedCol == 1 ? "X" : name) << "row " << row;
            EXPECT_EQ(Cells().Cell(2, row), typed && c.typedCol == 2 ? "X" : number)
                << "row " << row;
        }
        if (QWidget* editor = QApplication::focusWidget()) QTest::keyClick(editor, Qt::Key_Return);
    }
}

// A right click on the header row opens its editor over the column clicked, not the one that
// was current.
TEST_F(RowMenu, RightClickOnAHeaderEditsTheHeaderClicked) {
    QHeaderView* header = Grid()->horizontalHeader();
    for (const int col : {1, 2}) {
        SCOPED_TRACE(col);
        LeftClickCell(3 - col, 2);  // the other column is current
        RightClick(header->viewport(), {CellPoint(col, 1).x(), header->height() / 2});
        CloseMenu();
        auto* editor = form_->findChild<QLineEdit*>(QStringLiteral("HeaderEditor"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), col == 1 ? QStringLiteral("Naam") : QStringLiteral("Nummer"));
        EXPECT_EQ(editor->geometry().left(), header->sectionViewportPosition(col - 1));
    }
}

}  // namespace
