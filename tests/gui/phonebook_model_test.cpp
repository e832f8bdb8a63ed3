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
    // The cell's text, then the marks of every cell.
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0][0].toModelIndex(), model.index(6, 1));
    EXPECT_EQ(cells[0][1].toModelIndex(), model.index(6, 1));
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
    EXPECT_EQ(cells.size(), 2);
    EXPECT_EQ(headers.size(), 2);
    EXPECT_EQ(grid.Cell(1, 100), "Hidden");
    EXPECT_EQ(model.rowCount(), 99);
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
