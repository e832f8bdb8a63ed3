// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/phonebook_model.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/shown_window.hpp"

namespace {

using quillet::PhonebookGrid;
using quillet::PhonebookModel;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Types text key by key; unlike QTest::keyClicks it takes characters outside ASCII.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

TEST(PhonebookModel, DecodesWindows1252ForDisplay) {
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"Jan", U("Jan")},
        {"\x80", U("\u20AC")},            // euro sign
        {"\x9F", U("\u0178")},            // Y with diaeresis
        {"\x8A\x9A", U("\u0160\u0161")},  // S and s with caron
        {"\x81", QString(QChar(0x81))},   // unassigned: kept as the control of that value
        {"Caf\xE9", U("Caf\u00E9")},
    };
    PhonebookGrid grid;
    PhonebookModel model(grid);
    for (const auto& c : cases) {
        grid.SetCell(1, 5, c.bytes);
        EXPECT_EQ(model.data(model.index(4, 0)).toString(), c.shown) << c.bytes;
        EXPECT_EQ(model.data(model.index(4, 0), Qt::EditRole).toString(), c.shown);
    }
}

// Characters the code page lacks are written with the nearest it has, not as "?".
TEST(PhonebookModel, EncodesTypedTextToWindows1252) {
    const struct {
        QString typed;
        std::string stored;
    } cases[] = {
        {U("Piet"), "Piet"},
        {U("\u20AC \u0178 \u00E9"), "\x80 \x9F \xE9"},
        {U("\u0141ukasz"), "Lukasz"},  // l with stroke: not in the code page
        {U("Dvo\u0159\u00E1k"), "Dvor\xE1k"},
        {U("\u0391\u03B8\u03AE\u03BD\u03B1"), "Athena"},
        {U("Jan\tPiet\n"), "Jan Piet "},  // control characters become blanks
    };
    PhonebookGrid grid;
    PhonebookModel model(grid);
    for (const auto& c : cases) {
        ASSERT_TRUE(model.setData(model.index(0, 1), c.typed));
        EXPECT_EQ(grid.Cell(2, 1), c.stored) << c.typed.toStdString();
    }
}

TEST(PhonebookModel, EveryByteRoundTripsThroughDisplayAndEdit) {
    PhonebookGrid grid;
    PhonebookModel model(grid);
    // Control characters excepted: entered text holds blanks for them.
    std::string all;
    for (int b = 0x20; b < 256; ++b) all += static_cast<char>(b);
    grid.SetCell(2, 1, all);
    const QModelIndex cell = model.index(0, 1);
    ASSERT_TRUE(model.setData(cell, model.data(cell, Qt::EditRole)));
    EXPECT_EQ(grid.Cell(2, 1), all);
}

TEST(PhonebookModel, ASemicolonTypedOrPastedIntoANameBecomesAComma) {
    PhonebookGrid grid;
    PhonebookModel model(grid);
    ASSERT_TRUE(model.setData(model.index(0, 0), U("Bakker; Jan;")));
    EXPECT_EQ(grid.Cell(1, 1), "Bakker, Jan,");
    // A number keeps what follows a ";" (a ring tone a telephone stores after it).
    ASSERT_TRUE(model.setData(model.index(0, 1), U("201;r=3")));
    EXPECT_EQ(grid.Cell(2, 1), "201;r=3");
}

TEST(PhonebookModel, StoreWritesReachTheView) {
    PhonebookGrid grid;
    PhonebookModel model(grid);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);

    grid.SetCell(2, 7, "0612");
    // The cell's text at once; its row's marks (a number without a name) once the event loop
    // turns, before the view paints.
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0][0].toModelIndex(), model.index(6, 1));
    EXPECT_EQ(cells[0][1].toModelIndex(), model.index(6, 1));
    QCoreApplication::processEvents();
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[1][0].toModelIndex(), model.index(6, 0));
    EXPECT_EQ(cells[1][1].toModelIndex(), model.index(6, 1));
    EXPECT_EQ(cells[1][2].value<QList<int>>(), (QList<int>{Qt::BackgroundRole, Qt::ToolTipRole}));

    grid.SetCell(0, 7, "7");
    grid.SetCell(1, 0, "Naam");
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0][0].value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(headers[0][1].toInt(), 6);
    EXPECT_EQ(headers[1][0].value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(headers[1][1].toInt(), 0);

    // Entry 100 lives in the store only.
    grid.SetCell(1, 100, "Hidden");
    grid.SetCell(0, 100, "100");
    QCoreApplication::processEvents();
    EXPECT_EQ(cells.size(), 2);
    EXPECT_EQ(headers.size(), 2);
    EXPECT_EQ(grid.Cell(1, 100), "Hidden");
    EXPECT_EQ(model.rowCount(), 99);
}

// The model rows whose marks were repainted.
std::set<int> MarkedRows(const QSignalSpy& spy) {
    std::set<int> rows;
    for (const QList<QVariant>& signal : spy) {
        const auto roles = signal[2].value<QList<int>>();
        if (!roles.isEmpty() && !roles.contains(Qt::BackgroundRole)) continue;
        for (int r = signal[0].toModelIndex().row(); r <= signal[1].toModelIndex().row(); ++r)
            rows.insert(r);
    }
    return rows;
}

TEST(PhonebookModel, RepaintsTheMarksOfTheRowsWhoseMarksChangedOnly) {
    const struct {
        const char* label;
        std::vector<std::tuple<int, int, std::string>> writes;  // column, store row, text
        std::set<int> repainted;                                // model rows
    } cases[] = {
        // Entry 4 repeats entry 1: its mark goes when entry 1 changes, entry 1 has none.
        {"the earlier duplicate edited", {{2, 1, "2019"}}, {3}},
        {"a later duplicate made", {{1, 9, "Jan"}, {2, 9, "201"}}, {8}},
        {"a number without a name", {{2, 2, "203"}}, {1}},
        {"rows 1, 2, 3 and 6 in one turn",
         {{2, 2, "x"}, {2, 3, "x"}, {2, 7, "x"}, {2, 1, "x"}},
         {0, 1, 2, 3, 6}},
        {"a change that marks nothing", {{1, 6, "Pieter"}}, {}},
        // Entry 1 loses its name: marked itself, and entry 4 no longer repeats it.
        {"the first and the last shown row", {{2, 99, "x"}, {1, 1, ""}}, {0, 3, 98}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PhonebookGrid grid;
        PhonebookModel model(grid);
        grid.SetCell(1, 1, "Jan");
        grid.SetCell(2, 1, "201");
        grid.SetCell(1, 4, "Jan");
        grid.SetCell(2, 4, "201");
        grid.SetCell(1, 6, "Piet");
        grid.SetCell(2, 6, "202");
        QCoreApplication::processEvents();
        QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
        for (const auto& [col, row, text] : c.writes) grid.SetCell(col, row, text);
        QCoreApplication::processEvents();
        EXPECT_EQ(MarkedRows(cells), c.repainted);
    }
}

TEST(PhonebookModel, AHoldRepaintsTheWholeGridOnceWithTheMarksRightMeanwhile) {
    PhonebookGrid grid;
    PhonebookModel model(grid);
    grid.SetCell(2, 5, "0612");  // a number without a name: marked
    QCoreApplication::processEvents();
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    {
        const PhonebookModel::RepaintHold hold(model);
        grid.SetCell(1, 5, "Jan");
        EXPECT_FALSE(model.data(model.index(4, 0), Qt::BackgroundRole).isValid());
        {
            const PhonebookModel::RepaintHold inner(model);
            grid.SetCell(1, 6, "Piet");
            grid.SetCell(2, 7, "0613");
        }
        EXPECT_TRUE(model.data(model.index(6, 1), Qt::BackgroundRole).isValid());
        QCoreApplication::processEvents();
        EXPECT_EQ(cells.size(), 0);
    }
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(cells[0][1].toModelIndex(), model.index(98, 1));
    EXPECT_TRUE(cells[0][2].value<QList<int>>().isEmpty());  // every role
    QCoreApplication::processEvents();
    EXPECT_EQ(cells.size(), 1);

    // The marks the view shows now are the ground for the next change: entry 5 marked again.
    cells.clear();
    grid.SetCell(1, 5, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(MarkedRows(cells), (std::set<int>{4}));
}

TEST(PhonebookModel, ReleasesTheStoreWhenDestroyed) {
    PhonebookGrid grid;
    auto model = std::make_unique<PhonebookModel>(grid);
    model.reset();
    grid.SetCell(1, 1, "after");  // must not reach the destroyed model
    EXPECT_EQ(grid.Cell(1, 1), "after");
}

// Editing in the real window.
using GridEditing = quillet::testing::ShownWindowTest;

TEST_F(GridEditing, TypedTextIsInTheStoreBeforeTheEditorCloses) {
    QLineEdit* editor = EditCell(0, 0);
    ASSERT_NE(editor, nullptr);
    const QPointer<QLineEdit> open(editor);

    QTest::keyClicks(editor, QStringLiteral("Jan"));
    EXPECT_EQ(form_->GridCells().Cell(1, 1), "Jan");
    ASSERT_TRUE(open && open->isVisible());  // still editing

    // A command started during the edit sees the text typed so far.
    std::string seen;
    form_->RunCommand([&] { seen = form_->GridCells().Cell(1, 1); });
    EXPECT_EQ(seen, "Jan");

    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(form_->GridCells().Cell(1, 1), "Ja");
}

TEST_F(GridEditing, TypedCharactersAreStoredAsWindows1252) {
    QLineEdit* editor = EditCell(2, 0);
    ASSERT_NE(editor, nullptr);
    TypeText(editor, U("\u00E9\u20AC\u0159x"));
    EXPECT_EQ(form_->GridCells().Cell(1, 3), "\xE9\x80rx");
    EXPECT_EQ(editor->text(), U("\u00E9\u20ACrx"));
}

TEST_F(GridEditing, TabMovesToTheNextCellAndItsEditor) {
    QLineEdit* editor = EditCell(0, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Jan"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form_->Grid->currentIndex(), form_->Grid->model()->index(0, 1));

    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr);
    QTest::keyClicks(next, QStringLiteral("0612"));
    EXPECT_EQ(form_->GridCells().Cell(1, 1), "Jan");
    EXPECT_EQ(form_->GridCells().Cell(2, 1), "0612");
}

TEST_F(GridEditing, StoreWriteDuringEditShowsInTheEditor) {
    QLineEdit* editor = EditCell(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("06"));
    form_->GridCells().SetCell(2, 2, "0201234567");
    EXPECT_EQ(editor->text(), QStringLiteral("0201234567"));
}

}  // namespace
