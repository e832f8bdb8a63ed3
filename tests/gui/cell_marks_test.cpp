// SPDX-License-Identifier: GPL-3.0-or-later
// Marks of cells the telephone will not keep as they stand, in the real window as the user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/form1.hpp"
#include "gui/shown_window.hpp"

namespace {

const QColor kLightRed(255, 204, 204);
const QColor kLightYellow(255, 250, 200);

class CellMarks : public quillet::testing::ShownWindowTest {
protected:
    // Opens the editor of a cell and types text into it, key by key.
    void Type(int modelRow, int modelCol, const QString& text) {
        QLineEdit* editor = EditCell(modelRow, modelCol);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
    }

    QVariant Role(int modelRow, int modelCol, int role) const {
        return form_->Grid->model()->index(modelRow, modelCol).data(role);
    }
};

TEST_F(CellMarks, ANumberWithoutANameIsMarkedUntilItGetsAName) {
    Type(2, 1, QStringLiteral("201"));
    for (int col : {0, 1}) {
        EXPECT_EQ(Role(2, col, Qt::BackgroundRole).value<QColor>(), kLightRed) << col;
        EXPECT_EQ(Role(2, col, Qt::ToolTipRole).toString(),
                  QStringLiteral("Nummer zonder naam: het toestel laat deze regel leeg"));
    }
    EXPECT_FALSE(Role(1, 0, Qt::BackgroundRole).isValid());  // the row above stays plain

    Type(2, 0, QStringLiteral("Jan"));
    EXPECT_FALSE(Role(2, 0, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Role(2, 1, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Role(2, 1, Qt::ToolTipRole).isValid());
}

TEST_F(CellMarks, AWarningIsLightYellowAndTheDuplicateIsMarkedOnTheLaterEntry) {
    auto& cells = form_->GridCells();
    cells.SetCell(1, 1, "Jan");
    cells.SetCell(2, 1, "201");
    Type(3, 0, QStringLiteral("Jan"));
    Type(3, 1, QStringLiteral("201"));
    EXPECT_FALSE(Role(0, 0, Qt::BackgroundRole).isValid());
    EXPECT_EQ(Role(3, 0, Qt::BackgroundRole).value<QColor>(), kLightYellow);
    EXPECT_EQ(Role(3, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("Zelfde naam en nummer als regel 1"));

    // Editing the earlier entry clears the later one's mark.
    Type(0, 1, QStringLiteral("9"));
    EXPECT_FALSE(Role(3, 0, Qt::BackgroundRole).isValid());
}

TEST_F(CellMarks, ANameWithASemicolonIsMarkedButATypedOneGetsAComma) {
    // Put there by a telephone or a file, not typed: the mark says the name will be cut.
    form_->GridCells().SetCell(1, 1, "A;B");
    form_->GridCells().SetCell(2, 1, "201");
    EXPECT_EQ(Role(0, 0, Qt::BackgroundRole).value<QColor>(), kLightRed);

    Type(1, 0, QStringLiteral("C;D"));
    Type(1, 1, QStringLiteral("202"));
    EXPECT_EQ(form_->GridCells().Cell(1, 2), "C,D");
    EXPECT_FALSE(Role(1, 0, Qt::BackgroundRole).isValid());
}

TEST_F(CellMarks, LengthIsCheckedOnlyOnceAPageToldTheFieldsMaxlength) {
    Type(0, 0, QStringLiteral("Johannes"));
    Type(0, 1, QStringLiteral("0612345678"));
    EXPECT_FALSE(Role(0, 0, Qt::BackgroundRole).isValid());

    form_->Phone.maxLengths[1] = 20;  // "n=Johannes;p=0612345678" is 23 characters
    EXPECT_EQ(Role(0, 0, Qt::BackgroundRole).value<QColor>(), kLightRed);
    EXPECT_EQ(Role(0, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("Regel is 23 tekens, het toestel bewaart er 20"));
}

// The sort repaints the grid once, at its end: the marks have moved with their rows by then.
TEST_F(CellMarks, MarksFollowTheRowsASortMoves) {
    auto& cells = form_->GridCells();
    const char* rows[][2] = {{"Piet", "202"}, {"Jan", "201"}, {"Anna", "5"},
                             {"Jan", "201"},  {"Bert", ""},   {"", "999"}};
    for (int r = 0; r < 6; ++r) {
        cells.SetCell(1, r + 1, rows[r][0]);
        cells.SetCell(2, r + 1, rows[r][1]);
    }
    QApplication::processEvents();
    form_->GridSort->trigger();
    QApplication::processEvents();

    EXPECT_EQ(Role(0, 1, Qt::BackgroundRole).value<QColor>(), kLightRed);  // "", "999"
    EXPECT_EQ(Role(4, 0, Qt::BackgroundRole).value<QColor>(), kLightYellow);
    EXPECT_EQ(Role(4, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("Zelfde naam en nummer als regel 4"));
    for (int row : {1, 2, 3, 5}) EXPECT_FALSE(Role(row, 0, Qt::BackgroundRole).isValid()) << row;
}

}  // namespace
