// SPDX-License-Identifier: GPL-3.0-or-later
// The window shown for the row menu's tests: right clicks through the window system, the menu
// asked for from the keyboard, a command chosen in the open menu, and the grid's cells.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.hpp"
#include "app/phonebook_model.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/shown_window.hpp"

namespace quillet::testing {

class RowMenu : public quillet::testing::ShownWindowTest {
protected:
    void SetUp() override {
        // Small, at the screen's corner, with narrow columns: room to the right of the last
        // column, and the menu fits on the screen.
        Show(std::make_unique<TForm1>(dialogs_, [](TForm1& f) {
            f.move(0, 0);
            f.resize(500, 420);
        }));
        if (HasFatalFailure()) return;
        form_->Grid->SetColWidth(1, 120);
        form_->Grid->SetColWidth(2, 120);
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
        form_.reset();
    }

    QTableView* Grid() const { return form_->Grid; }
    quillet::PhonebookGrid& Cells() { return form_->GridCells(); }

    // Point in the cell area at the middle of a store cell (rows 1..99, columns 1..2).
    QPoint CellPoint(int col, int row) const {
        return Grid()
            ->visualRect(Grid()->model()->index(quillet::PhonebookModel::ModelRow(row),
                                                quillet::PhonebookModel::ModelCol(col)))
            .center();
    }

    // A right click through the window system at a point of one of the grid's viewports.
    void RightClick(QWidget* viewport, QPoint point) {
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          viewport->mapTo(form_.get(), point));
        QApplication::processEvents();
    }
    void RightClickCell(int col, int row) { RightClick(Grid()->viewport(), CellPoint(col, row)); }
    void LeftClickCell(int col, int row) {
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                          Grid()->viewport()->mapTo(form_.get(), CellPoint(col, row)));
        QApplication::processEvents();
    }

    // The menu asked for from the keyboard where the focus is: the menu key gives the context
    // menu event the window system sends for it, Shift+F10 is a key press.
    enum class MenuKey { Menu, ShiftF10 };
    static void PressMenuKey(MenuKey key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (key == MenuKey::Menu) {
            const QPoint at = focus->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
            QApplication::sendEvent(focus, &event);
        } else {
            QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
        }
        QApplication::processEvents();
    }
    // The editor open on a cell of the grid, or null.
    QLineEdit* OpenCellEditor() const {
        for (auto* child : Grid()->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) return child;
        return nullptr;
    }

    // Chooses an item in the menu the last right click opened.
    void Choose(QAction* action) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, form_->PUMenu);
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
    }
    void CloseMenu() {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_EQ(menu, form_->PUMenu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
    }

    void SetRow(int row, const std::string& name, const std::string& number) {
        Cells().SetCell(1, row, name);
        Cells().SetCell(2, row, number);
    }
    std::vector<std::string> Names(int first, int last) {
        std::vector<std::string> names;
        for (int row = first; row <= last; ++row) names.push_back(Cells().Cell(1, row));
        return names;
    }
    std::vector<bool> RowItemsEnabled() const {
        return {form_->RowInsert->isEnabled(), form_->RowCopy->isEnabled(),
                form_->RowPaste->isEnabled(), form_->RowDelete->isEnabled()};
    }
    void ExpectEntryNumbers() {
        for (int row = 1; row <= 100; ++row)
            ASSERT_EQ(Cells().Cell(0, row), std::to_string(row)) << "row " << row;
    }
};

}  // namespace quillet::testing
