// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under the pointer and the keyboard: which cell a point is, where the row menu
// opens, and the order the Tab key goes through the controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/form1.hpp"
#include "app/phonebook_view.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::testing::AnsweringDialogs;

TEST(Form1, MouseToCellMapsHeaderNumbersAndCells) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTableView* grid = form.Grid;
    const QPoint cellOrigin = grid->viewport()->geometry().topLeft();
    const QRect nameOfEntry3 = grid->visualRect(grid->model()->index(2, 0));
    const QRect numberOfEntry1 = grid->visualRect(grid->model()->index(0, 1));

    EXPECT_EQ(form.Grid->MouseToCell(cellOrigin + nameOfEntry3.center()), QPoint(1, 3));
    EXPECT_EQ(form.Grid->MouseToCell(cellOrigin + numberOfEntry1.center()), QPoint(2, 1));
    // Header row over the name column, and the entry-number column beside entry 3.
    EXPECT_EQ(form.Grid->MouseToCell({cellOrigin.x() + nameOfEntry3.center().x(), 5}),
              QPoint(1, 0));
    EXPECT_EQ(form.Grid->MouseToCell({10, cellOrigin.y() + nameOfEntry3.center().y()}),
              QPoint(0, 3));
}

TEST(Form1, RightClickInGridOpensMenuAtPointerOnTheClickedCell) {
    AnsweringDialogs dialogs;
    // Small and at the screen's corner, so the menu needs no moving to fit on the screen.
    TForm1 form(dialogs, [](TForm1& f) {
        f.move(0, 0);
        f.resize(500, 400);
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableView* grid = form.Grid;
    grid->setCurrentIndex(grid->model()->index(0, 1));

    const QPoint inCell = grid->visualRect(grid->model()->index(2, 0)).center();
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {},
                      grid->viewport()->mapTo(&form, inCell));
    QApplication::processEvents();

    ASSERT_TRUE(form.PUMenu->isVisible());
    EXPECT_EQ(form.PUMenu->pos(), grid->viewport()->mapToGlobal(inCell));
    // The clicked cell becomes current, without an editor.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 0));
    EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit*>().isEmpty());
    form.PUMenu->hide();
}

TEST(Form1, TabOrderRunsThroughTopPanelToGrid) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    form.C_IPList->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // An editable combo box's line edit stands for the box.
        if (qobject_cast<QComboBox*>(focus->parentWidget())) focus = focus->parentWidget();
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              QStringList({"C_IPList", "Button1", "Button2", "C_File", "Button3", "Button4"}));
    QWidget* last = QApplication::focusWidget();
    EXPECT_TRUE(last == form.Grid || form.Grid->isAncestorOf(last));
    EXPECT_EQ(form.LogW->focusPolicy(), Qt::ClickFocus);
}

}  // namespace
