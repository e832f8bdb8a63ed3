// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/file_dialog_component.hpp"
#include "app/phonebook_model.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::testing::AnsweringDialogs;

// Takes text to UTF-8 bytes so that gtest compares and prints plain std::string values.
// Expectations with non-ASCII characters are written as byte escapes, which keeps them independent
// of the encoding this source is compiled in.
std::string Utf8(const QString& text) { return text.toStdString(); }

// Texts of every control, compared as UTF-8 bytes.
TEST(Form1, CaptionsAndTextsAreExact) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    EXPECT_EQ(Utf8(form.objectName()), "Form1");
    EXPECT_EQ(Utf8(form.windowTitle()), "Quillet SPA 922");
    EXPECT_STREQ(quillet::kAppTitle, "Quillet");

    // The widgets are looked up by object name rather than through the form's members, so this
    // fails both when a caption changes and when a control loses its name.
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"Label1", "Toestel IP:"},          {"Label2", "Bestand:"},
        {"Button1", "Haal op van toestel"}, {"Button2", "Schrijf naar toestel"},
        {"Button3", "Laad uit bestand"},    {"Button4", "Schrijf naar bestand"},
    };
    for (const auto& t : texts) {
        QWidget* widget = form.findChild<QWidget*>(QString::fromLatin1(t.name));
        ASSERT_NE(widget, nullptr) << t.name;
        // QWidget has no common text accessor, so the type decides how the caption is read.
        // Whatever is not a QLabel must be a QPushButton, or the ASSERT stops before a null
        // pointer is used.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(Utf8(label->text()), t.text) << t.name;
        } else {
            auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr) << t.name;
            EXPECT_EQ(Utf8(button->text()), t.text) << t.name;
        }
    }
    EXPECT_EQ(Utf8(form.C_IPList->toolTip()), "IP-adres van het Toestel  (bv: 10..0.2.173)");
    // The footer is Dutch like the rest of the window.
    EXPECT_EQ(Utf8(form.StaticText1->text()), "Quillet - beheer van het telefoonboek");
    EXPECT_EQ(Utf8(form.StaticText2->text()), "E-mail: support@quillet.invalid");

    // The address and file boxes start empty and editable.
    for (QComboBox* box : {form.C_IPList, form.C_File}) {
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(box->count(), 0);
        EXPECT_TRUE(box->currentText().isEmpty());
    }

    // The context menu's items in order, all enabled.
    const struct {
        const char* name;
        const char* caption;
    } items[] = {
        {"RowInsert", "Rij Invoegen"},
        {"RowCopy",
         "Rij Kopi\xC3\xAB"
         "ren"},
        {"RowPaste", "Rij Plakken"},
        {"RowDelete", "Rij Verwijderen"},
        {"Cleanup", "Lege rijen opschonen"},
        {"GridSort", "Sorteren"},
    };
    ASSERT_EQ(form.PUMenu->objectName(), QStringLiteral("PUMenu"));
    const QList<QAction*> actions = form.PUMenu->actions();
    // Must be an ASSERT: the loop below indexes actions by the table's length, so a shorter menu
    // would be read past its end.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (size_t i = 0; i < std::size(items); ++i) {
        const QAction* action = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(Utf8(action->objectName()), items[i].name);
        EXPECT_EQ(Utf8(action->text()), items[i].caption);
        EXPECT_TRUE(action->isEnabled()) << items[i].name;
    }
}

TEST(Form1, FileDialogsAreConfigured) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    const struct {
        quillet::FileDialogComponent* component;
        const char* name;
        const char* title;
        quillet::FileDialogComponent::Kind kind;
    } cases[] = {
        {form.C_Openfile, "C_Openfile", "Laad uit bestand",
         quillet::FileDialogComponent::Kind::Open},
        {form.C_Savefile, "C_Savefile", "Schrijf naar bestand",
         quillet::FileDialogComponent::Kind::Save},
    };
    for (const auto& c : cases) {
        // Finding the child by name and comparing it with the form's member proves that both lead
        // to the same object, so the settings checked below are the ones the form uses.
        ASSERT_EQ(form.findChild<quillet::FileDialogComponent*>(QString::fromLatin1(c.name)),
                  c.component);
        const quillet::FileDialogSettings& s = c.component->Settings();
        EXPECT_EQ(c.component->DialogKind(), c.kind);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.filterDescription, "Quillet File");
        EXPECT_EQ(s.filterPattern, "*.qlf");
        EXPECT_EQ(s.defaultExt, "qlf");
        EXPECT_TRUE(s.hideReadOnly);
        EXPECT_TRUE(s.resizable);
        // With this off, the dialog itself does not insist on an existing file. A missing name can
        // get as far as the load, which then reports it in the error box.
        EXPECT_FALSE(s.fileMustExist);
        EXPECT_FALSE(s.overwritePrompt);
        EXPECT_TRUE(s.initialDir.empty());
    }
}

TEST(Form1, StartsAtTheDefaultPlaceWithEmptyState) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    EXPECT_EQ(form.pos(), QPoint(192, 117));
    EXPECT_EQ(form.size(), QSize(1305, 675));
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    EXPECT_FALSE(form.Phone.isSpa50x);
    // Rows count from 1 for entries and row 0 is the header, so 0 means that no entry has been
    // clicked yet.
    EXPECT_EQ(form.ClickedRow, 0);
    EXPECT_TRUE(form.CopiedRow.empty());
    for (const std::string& name : form.Phone.fieldNames) EXPECT_TRUE(name.empty());
}

TEST(Form1, LoadedHookRunsBetweenControlsAndFormCreate) {
    AnsweringDialogs dialogs;
    bool sawControls = false;
    // Starts with a value that the grid would not give, so the empty string expected below can
    // only come from the hook having run and read the cell.
    std::string headerAtHook = "unset";
    TForm1 form(dialogs, [&](TForm1& f) {
        sawControls = f.Grid != nullptr && f.C_IPList != nullptr && f.PUMenu != nullptr;
        headerAtHook = f.GridCells().Cell(1, 0);
        f.move(10, 20);
        f.resize(700, 500);
    });
    EXPECT_TRUE(sawControls);
    EXPECT_EQ(headerAtHook, "");  // FormCreate had not run yet
    EXPECT_EQ(form.pos(), QPoint(10, 20));
    // FormCreate sizes the columns from the width the hook has just set: (700 - 84) / 2 = 308. Had
    // it run before the hook, the default width of 1305 would have given 610.
    EXPECT_EQ(form.Grid->ColWidth(1), (700 - 84) / 2);
}

TEST(Form1, OnDestroyRunsWhileControlsExist) {
    AnsweringDialogs dialogs;
    // Declared outside the inner block because the handler writes to it while the form is being
    // destroyed, and it is read after the form is gone.
    std::string address;
    {
        TForm1 form(dialogs);
        form.C_IPList->setEditText(QStringLiteral("10.0.0.7"));
        // Reading the combo box from the handler is the real check: it works only if OnDestroy is
        // called before the child controls are deleted.
        form.OnDestroy = [&] { address = Utf8(form.C_IPList->currentText()); };
    }
    EXPECT_EQ(address, "10.0.0.7");
}

// Expected width of the name and number columns, which are equal, for one form width. afterCreate
// is (width - 84) / 2 in whole numbers: 1305 gives 1221 / 2 = 610 and 559 gives 475 / 2 = 237.
// After the first resize each column is 3 pixels narrower, 607 and 234.
struct WidthCase {
    int width;
    int afterCreate;
    int afterResize;
};

class Form1ColumnWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Form1ColumnWidths, CreateThenResize) {
    const WidthCase c = GetParam();
    AnsweringDialogs dialogs;
    // The width is set in the hook so that it is already in place when FormCreate works out the
    // columns. Resizing after construction would test only the resize path.
    TForm1 form(dialogs, [&](TForm1& f) { f.resize(c.width, 675); });
    EXPECT_EQ(form.Grid->ColWidth(0), 50);
    EXPECT_EQ(form.Grid->ColWidth(1), c.afterCreate);
    EXPECT_EQ(form.Grid->ColWidth(2), c.afterCreate);

    // The first size the shown window receives is a resize.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A window system may give the window another size than asked for. The expected widths hold
    // for c.width alone, so the test stops here in that case.
    ASSERT_EQ(form.width(), c.width);
    EXPECT_EQ(form.Grid->ColWidth(0), 50);
    EXPECT_EQ(form.Grid->verticalHeader()->width(), 50);
    EXPECT_EQ(form.Grid->ColWidth(1), c.afterResize);
    EXPECT_EQ(form.Grid->ColWidth(2), c.afterResize);

    // A resize undoes widths set by dragging.
    form.Grid->setColumnWidth(0, 33);
    // Setting the size a widget already has causes no resize, so the form goes 20 pixels wider and
    // then back. It ends at the original width, for which afterResize is the right answer.
    form.resize(c.width + 20, 675);
    form.resize(c.width, 675);
    EXPECT_EQ(form.Grid->ColWidth(1), c.afterResize);
}

INSTANTIATE_TEST_SUITE_P(Widths, Form1ColumnWidths,
                         ::testing::Values(WidthCase{1305, 610, 607}, WidthCase{559, 237, 234}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             // Makes names such as Width1305. Test names must be unique within the
                             // suite, so two cases with the same width would clash.
                             return "Width" + std::to_string(info.param.width);
                         });

TEST(Form1, LayoutStacksPanelsGridLogAndKeepsRightTexts) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Geometry is relative to each widget's own parent, not to the window, so these rectangles
    // stay the same wherever the panels are placed.
    const struct {
        QWidget* widget;
        QRect rect;
    } fixed[] = {
        {form.C_IPList, {80, 8, 169, 21}},  {form.Button1, {264, 8, 129, 25}},
        {form.Button2, {400, 8, 137, 25}},  {form.C_File, {80, 40, 169, 21}},
        {form.Button3, {264, 40, 129, 25}}, {form.Button4, {400, 40, 137, 25}},
        {form.Image1, {-8, 0, 241, 65}},
    };
    for (const auto& f : fixed)
        EXPECT_EQ(f.widget->geometry(), f.rect) << Utf8(f.widget->objectName());
    EXPECT_EQ(form.Label1->pos(), QPoint(16, 16));
    EXPECT_EQ(form.Label2->pos(), QPoint(16, 40));
    // Each label's whole text shows before its box, the colon included, in whatever font.
    for (QLabel* label : {form.Label1, form.Label2}) {
        const QString text = label->text();
        EXPECT_TRUE(text == "Toestel IP:" || text == "Bestand:") << Utf8(text);
        // The text's width in the font actually in use must fit the label's inner area, otherwise
        // its end would be clipped.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width())
            << Utf8(text);
        // QRect::right() is the last pixel inside the rectangle. The boxes start at x = 80, so a
        // label may reach 79 without touching them.
        EXPECT_LE(label->geometry().right(), 79) << Utf8(text);
    }

    // The logo keeps its aspect ratio inside its box.
    ASSERT_FALSE(form.Image1->pixmap().isNull());
    // The height is the limit here: at 65 pixels high the width is 65 * 500 / 136, cut to 238,
    // which fits in 241. The full width of 241 would need more than 65 pixels of height.
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(500, 136).scaled(241, 65, Qt::KeepAspectRatio));

    // The two panels and the log keep their heights and the grid takes what is left: 675 - 73 - 89
    // - 68 = 445, and 270 at a height of 500. Running it at two sizes shows that the stack follows
    // the window and that the footer texts keep their distance from the right edge. The extra - 1
    // is there because right() is inclusive.
    const auto checkStack = [&](int width, int height) {
        EXPECT_EQ(form.Panel1->geometry(), QRect(0, 0, width, 73));
        EXPECT_EQ(form.Grid->geometry(), QRect(0, 73, width, height - 73 - 89 - 68));
        EXPECT_EQ(form.LogW->geometry(), QRect(0, height - 89 - 68, width, 89));
        EXPECT_EQ(form.Panel3->geometry(), QRect(0, height - 68, width, 68));
        EXPECT_EQ(width - form.StaticText1->geometry().right() - 1, 18);
        EXPECT_EQ(width - form.StaticText2->geometry().right() - 1, 22);
        EXPECT_EQ(form.StaticText1->y(), 16);
        EXPECT_EQ(form.StaticText2->y(), 40);
        EXPECT_EQ(form.C_IPList->pos(), QPoint(80, 8));
    };
    checkStack(1305, 675);
    form.resize(800, 500);
    // Lets the events that the resize has left waiting be handled before the geometry is read.
    QApplication::processEvents();
    checkStack(800, 500);
}

TEST(Form1, GridShowsEntriesOneToNinetyNine) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    const quillet::PhonebookGrid& cells = form.GridCells();
    QAbstractItemModel* model = form.Grid->model();

    // The model leaves out the grid's header row and number column, so model row 0 is entry 1 and
    // model column 0 is grid column 1. The cells behind it go one entry further than the view:
    // entry 100 exists in the grid, as checked below, but has no visible row.
    ASSERT_EQ(model->rowCount(), 99);
    ASSERT_EQ(model->columnCount(), 2);
    for (int row = 0; row < 99; ++row)
        EXPECT_EQ(model->headerData(row, Qt::Vertical).toString(), QString::number(row + 1));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Naam"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nummer"));
    EXPECT_EQ(cells.Cell(0, 0), "");
    EXPECT_EQ(cells.Cell(0, 100), "100");
    EXPECT_EQ(form.Grid->verticalHeader()->count(), 99);
    EXPECT_EQ(form.Grid->verticalHeader()->defaultSectionSize(), 24);
    EXPECT_EQ(form.Grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(Form1, LogAppendsLinesAfterTheInitialEmptyLine) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    // An empty document still has one block. Logged lines are added after it, which is why the
    // expected texts in these tests begin with a line feed.
    EXPECT_EQ(form.LogW->document()->blockCount(), 1);
    EXPECT_TRUE(form.LogW->toPlainText().isEmpty());

    form.Log("first");
    EXPECT_EQ(Utf8(form.LogW->toPlainText()), "\nfirst");

    // CR LF, a lone LF and a lone CR each count as one break, and a break at the end leaves an
    // empty last line. Empty text still adds a line. Bytes are read as Windows-1252, so \x80
    // becomes the euro sign. The text stops at a NUL: of the 8 bytes in the last case only "cut"
    // is shown.
    const struct {
        std::string text;
        std::string shown;  // the lines it adds, joined with LF
    } cases[] = {
        {"two\r\nlines", "two\nlines"},
        {"lf\nonly", "lf\nonly"},
        {"cr\ronly", "cr\nonly"},
        {"", ""},
        {"ends with break\r\n", "ends with break\n"},
        {"euro \x80 e\xE9", "euro \xE2\x82\xAC e\xC3\xA9"},
        {std::string("cut\0here", 8), "cut"},
    };
    for (const auto& c : cases) {
        // A new form for each case keeps the earlier lines out of the log, so the expected text is
        // just the first empty line and this case's own.
        AnsweringDialogs d;
        TForm1 f(d);
        f.Log(c.text);
        EXPECT_EQ(Utf8(f.LogW->toPlainText()), "\n" + c.shown) << c.text;
    }
}

TEST(Form1, LogHandlesWaitingEventsAndLoggerForwards) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    bool ran = false;
    // A zero timer fires only when events are processed, and nothing but Log does that here. It
    // follows that other handlers can run in the middle of a command that logs.
    QTimer::singleShot(0, &form, [&] { ran = true; });
    form.Log("working");
    EXPECT_TRUE(ran);

    // Logger() returns a callable, and the second pair of parentheses calls it. Its line must land
    // in the same log, after the one written directly.
    form.Logger()("from the core");
    EXPECT_EQ(Utf8(form.LogW->toPlainText()), "\nworking\nfrom the core");
}

TEST(Form1, ErrorHandlerShowsTextWithFullStopRuleAndGoesOn) {
    // A full stop is added after a letter or digit, as in "abc" and "9". Text ending in a full
    // stop, a closing bracket or a space stays as it is, and an empty message stays empty.
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"abc", "abc."},  {"abc.", "abc."}, {"abc)", "abc)"},
        {"abc ", "abc "}, {"", ""},         {"9", "9."},
    };
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    for (const auto& c : cases) {
        dialogs.errors.clear();
        form.RunCommand([&] {
            // The message is part of the cell text so that each round writes a different value,
            // and one left from the round before cannot pass the check below.
            form.GridCells().SetCell(1, 1, "changed before " + c.message);
            throw std::runtime_error(c.message);
        });
        // Exactly one box per failed command. The ASSERT also guards the indexing of errors[0] in
        // the next lines.
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.errors[0].caption, "Quillet");
        EXPECT_EQ(dialogs.errors[0].text, c.shown);
        // What the command changed before the error stays.
        EXPECT_EQ(form.GridCells().Cell(1, 1), "changed before " + c.message);
    }

    dialogs.errors.clear();
    // Shows that an exception in one command does not stop later ones from running, and that a
    // command which succeeds opens no error box.
    bool ranAfter = false;
    form.RunCommand([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST(Form1, ButtonsAndMenuItemsRunWithoutError) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    // No answers are set in the dialogs, so the two file buttons act as if the user cancelled. The
    // address box is empty as well, and the two phone buttons must cope with that without an error
    // box.
    for (QPushButton* button : {form.Button1, form.Button2, form.Button3, form.Button4})
        button->click();
    // The menu items are triggered directly, without a right-click first, so they run on an empty
    // grid with no row chosen by the pointer.
    for (QAction* action : form.PUMenu->actions()) action->trigger();
    EXPECT_TRUE(dialogs.errors.empty());
}
}  // namespace
