// SPDX-License-Identifier: GPL-3.0-or-later
// Esc, the undo keys and the menu keys as a user presses them: through a real X server (xdotool),
// on the xcb platform under xvfb-run, so the keys take Qt's whole way from the window system to the
// shortcut or the focused control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <string>

#include "app/form1.hpp"
#include "app/grid_undo.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

class KeysOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display: QT_QPA_PLATFORM=xcb under xvfb-run";
        form_.GridCells().SetCell(1, 3, "Jan de Vries");
        form_.GridCells().SetCell(2, 3, "201");
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        // Without a window manager the X focus follows the pointer: it rests on the window.
        const QPoint inside = form_.mapToGlobal(form_.rect().center());
        Xdotool({QStringLiteral("mousemove"), QString::number(inside.x()),
                 QString::number(inside.y())});
        form_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    }

    // Runs xdotool and lets the keys arrive.
    static void Xdotool(const QStringList& arguments) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
        QTest::qWait(200);
    }
    static void Keys(const QStringList& keys) {
        Xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
            keys);
    }

    // A click of a mouse button (1 left, 3 right) on the middle of a store cell.
    void Click(int button, int col, int row) {
        QTableView* grid = form_.Grid;
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
        const QPoint at = grid->viewport()->mapToGlobal(cell.center());
        Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QString::number(button)});
    }

    quillet::testing::AnsweringDialogs dialogs_;
    TForm1 form_{dialogs_};
};

TEST_F(KeysOnX, EscPutsBackTheCellAndTheLogPanesCtrlZUndoesTheGrid) {
    QTableView* grid = form_.Grid;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 0));  // store row 3
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    Keys({QStringLiteral("ctrl+a"), QStringLiteral("K"), QStringLiteral("a")});
    ASSERT_EQ(form_.GridCells().Cell(1, 3), "Ka");
    Keys({QStringLiteral("Escape")});
    EXPECT_EQ(form_.GridCells().Cell(1, 3), "Jan de Vries");
    EXPECT_EQ(form_.Undo->Stack().count(), 0);

    form_.Cleanup->trigger();  // moves entry 3 up to entry 1
    ASSERT_EQ(form_.GridCells().Cell(1, 1), "Jan de Vries");
    form_.LogW->setFocus();
    Keys({QStringLiteral("ctrl+z")});
    EXPECT_EQ(form_.GridCells().Cell(1, 3), "Jan de Vries");
    Keys({QStringLiteral("ctrl+shift+z")});
    EXPECT_EQ(form_.GridCells().Cell(1, 1), "Jan de Vries");
}

TEST_F(KeysOnX, TheAddressBoxUndoesItsTypingBeforeTheGrid) {
    form_.Cleanup->trigger();
    form_.C_IPList->setFocus();
    Keys({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("period"), QStringLiteral("5")});
    ASSERT_EQ(form_.C_IPList->currentText(), QStringLiteral("10.5"));
    Keys({QStringLiteral("ctrl+z")});
    EXPECT_EQ(form_.C_IPList->currentText(), QString());
    EXPECT_EQ(form_.GridCells().Cell(1, 1), "Jan de Vries");
    Keys({QStringLiteral("ctrl+z")});
    EXPECT_EQ(form_.GridCells().Cell(1, 3), "Jan de Vries");
}

// Right-click entry 3, Esc, click entry 12: the menu key and Shift+F10 open the row menu on
// entry 12, and "Rij Verwijderen" deletes entry 12.
TEST_F(KeysOnX, TheMenuKeysOpenTheRowMenuOnTheCurrentRow) {
    for (int row = 1; row <= 20; ++row)
        form_.GridCells().SetCell(1, row, "N" + std::to_string(row));
    Click(3, 1, 3);
    ASSERT_EQ(QApplication::activePopupWidget(), form_.PUMenu);
    Keys({QStringLiteral("Escape")});
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    Click(1, 1, 12);
    ASSERT_EQ(form_.Grid->CurrentRow(), 12);

    for (const char* key : {"Menu", "shift+F10"}) {
        SCOPED_TRACE(key);
        Keys({QString::fromLatin1(key)});
        ASSERT_EQ(QApplication::activePopupWidget(), form_.PUMenu);
        EXPECT_EQ(form_.ClickedRow, 12);
        EXPECT_TRUE(form_.RowDelete->isEnabled());
        Keys({QStringLiteral("Escape")});
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    Keys({QStringLiteral("Menu")});
    ASSERT_EQ(QApplication::activePopupWidget(), form_.PUMenu);
    form_.PUMenu->setActiveAction(form_.RowDelete);
    Keys({QStringLiteral("Return")});
    EXPECT_EQ(form_.GridCells().Cell(1, 3), "N3");
    EXPECT_EQ(form_.GridCells().Cell(1, 12), "N13");
    EXPECT_EQ(form_.GridCells().Cell(1, 11), "N11");
}

}  // namespace
