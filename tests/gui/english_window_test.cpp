// SPDX-License-Identifier: GPL-3.0-or-later
// The window in English and in Dutch: Dutch without a translation, English with the program's
// own translation, chosen in "Meer" and used by the program from its next start. With
// QUILLET_SCREENSHOT_DIR set, the window and each office dialog are saved there in both
// languages (scripts/office-screenshots.sh).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "app/file_dialog_component.hpp"
#include "app/form1.hpp"
#include "app/header_editor.hpp"
#include "app/office/addressbook_dialog.hpp"
#include "app/office/history_dialog.hpp"
#include "app/office/multi_write_dialog.hpp"
#include "app/office/numbers_dialog.hpp"
#include "app/office/office_settings.hpp"
#include "app/phonebook_model.hpp"
#include "app/phonebook_view.hpp"
#include "app/program.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::testing::AnsweringDialogs;

// Checks the texts of the window, its grid, its menus and its office dialogs in both languages.
// The first test installs the translation by hand and builds a new window under it. The other two
// choose a language in the menu: one checks that a later Program starts in it, the last that a
// running Program changes at once. The kept choice outlives the objects that made it, so both of
// those end by choosing Dutch again. OpenEveryDialog serves both languages and leaves the dialogs
// open for the caller to check.
QStringList MenuTexts(const TForm1& form) {
    QStringList texts;
    for (QAction* action : form.MoreMenu->actions()) texts << action->text();
    return texts;
}

// Opens every office dialog; saves them and the window when screenshots are asked for.
void OpenEveryDialog(TForm1& form, const QString& language) {
    form.resize(900, 500);
    form.show();
    for (const char* name : {"MultiWrite", "AddressBookImport", "EarlierContents", "Numbers"}) {
        // The actions are found by object name, which is the same in both languages, unlike their
        // texts. A dialog opened this way doesn't block, so all four can be open together.
        form.MoreMenu->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    }
    // The numbers dialog shows a country chosen (not kept: the dialog is not accepted).
    auto* numbers = form.findChild<quillet::NumbersDialog*>();
    // Looks the country up by its code, not its shown name, so the same line selects "Nederland"
    // in one language and "Netherlands" in the other.
    numbers->Country->setCurrentIndex(numbers->Country->findData(QStringLiteral("NL")));
    const QString folder = qEnvironmentVariable("QUILLET_SCREENSHOT_DIR");
    // Without a folder only the pictures are skipped. The dialogs are already open and the country
    // is chosen, which the caller relies on.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const auto save = [&](QWidget* widget, const char* name) {
        // The ASSERT leaves only this lambda, so a missing dialog fails the test and costs one
        // picture, while the others are still saved.
        ASSERT_NE(widget, nullptr) << name;
        // Gives names such as "window-nl.png" and "numbers-en.png", so the two languages don't
        // overwrite each other.
        widget->grab().save(
            QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), language));
    };
    save(&form, "window");
    save(form.findChild<quillet::MultiWriteDialog*>(), "multi-write");
    save(form.findChild<quillet::AddressBookDialog*>(), "address-book");
    save(form.findChild<quillet::HistoryDialog*>(), "earlier-contents");
    save(numbers, "numbers");
    // At the minimum width "Meer" narrows to its arrow.
    form.resize(TForm1::kMinimumWidth, 500);
    save(&form, "window-narrow");
}

TEST(EnglishWindow, DutchWithoutATranslationEnglishWithIt) {
    AnsweringDialogs dialogs;
    {
        TForm1 form(dialogs);
        EXPECT_EQ(form.Button1->text(), QStringLiteral("Haal op van toestel"));
        EXPECT_EQ(form.Label1->text(), QStringLiteral("Toestel IP:"));
        EXPECT_EQ(form.RowCopy->text(), QString::fromUtf8("Rij Kopi\u00ebren"));
        OpenEveryDialog(form, QStringLiteral("nl"));
        EXPECT_EQ(form.findChild<quillet::MultiWriteDialog*>()->windowTitle(),
                  QStringLiteral("Schrijf naar meerdere toestellen"));
        EXPECT_EQ(form.findChild<quillet::NumbersDialog*>()->Country->currentText(),
                  QStringLiteral("Nederland"));
    }
    // Declared outside the block below, so it outlives the window that uses it. It is installed
    // before that window is built, and the Dutch window is gone by then.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/quillet_en.qm")));
    QCoreApplication::installTranslator(&english);
    {
        TForm1 form(dialogs);
        EXPECT_EQ(form.Button1->text(), QStringLiteral("Fetch from phone"));
        EXPECT_EQ(form.Button4->text(), QStringLiteral("Write to file"));
        EXPECT_EQ(form.RowCopy->text(), QStringLiteral("Copy Row"));
        EXPECT_EQ(form.MoreButton->accessibleName(), QStringLiteral("More"));
        // Compares only the first three entries; later ones in the menu are not fixed by this
        // test.
        EXPECT_EQ(MenuTexts(form).mid(0, 3),
                  (QStringList{QStringLiteral("Write to several telephones..."),
                               QStringLiteral("Import from address book..."),
                               QStringLiteral("Earlier contents...")}));
        OpenEveryDialog(form, QStringLiteral("en"));
        auto* write = form.findChild<quillet::MultiWriteDialog*>();
        EXPECT_EQ(write->windowTitle(), QStringLiteral("Write to several telephones"));
        EXPECT_EQ(write->Write->text(), QStringLiteral("&Write"));
        EXPECT_EQ(quillet::MultiWriteDialog::StateWord(quillet::office::TelephoneState::Unchanged),
                  QStringLiteral("unchanged"));
        EXPECT_EQ(form.findChild<quillet::HistoryDialog*>()->windowTitle(),
                  QStringLiteral("Earlier contents"));
        // Countries by their English names.
        auto* numbers = form.findChild<quillet::NumbersDialog*>();
        EXPECT_EQ(numbers->windowTitle(), QStringLiteral("Numbers"));
        EXPECT_EQ(numbers->Country->currentText(), QStringLiteral("Netherlands"));
        EXPECT_EQ(numbers->Country->itemText(0),
                  QStringLiteral("(none: numbers stay as they are)"));
        // The grid's header and its cell marks; the store keeps the Dutch header.
        auto& model = form.GridModel();
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Number"));
        // The English heading is for display only: the model translates it, while row 0 of the
        // store still holds the Dutch word.
        EXPECT_EQ(form.GridCells().Cell(quillet::PhonebookGrid::kNameColumn, 0), "Naam");
        // Store rows count from 1 below the header, model rows from 0, so row 8 here is model row
        // 7 below. In the same way the number column is model column 1.
        form.GridCells().SetCell(quillet::PhonebookGrid::kNumberColumn, 8, "201");
        EXPECT_EQ(model.data(model.index(7, 1), Qt::ToolTipRole).toString(),
                  QStringLiteral("Number without a name: the telephone leaves this entry empty"));
        form.GridCells().SetCell(quillet::PhonebookGrid::kNumberColumn, 8, "");
        // The header editor opens on the shown word; the store takes the text once typed.
        quillet::HeaderEditor editor(*form.Grid, form.GridCells());
        editor.Open(quillet::PhonebookGrid::kNameColumn);
        EXPECT_EQ(editor.text(), QStringLiteral("Name"));
        // Opening the editor must not write to the store, although the shown word differs from the
        // stored one.
        EXPECT_EQ(form.GridCells().Cell(quillet::PhonebookGrid::kNameColumn, 0), "Naam");
        // The key goes after the shown word, and the store then takes the editor's whole text:
        // "Names", not "Naams".
        QTest::keyClicks(&editor, QStringLiteral("s"));
        EXPECT_EQ(form.GridCells().Cell(quillet::PhonebookGrid::kNameColumn, 0), "Names");
        // Typed back to the stored word, the editor keeps what was typed.
        editor.selectAll();
        QTest::keyClicks(&editor, QStringLiteral("Naam"));
        // The store now holds the Dutch word again, which the header shows as "Name". The editor
        // must not make that swap in the text being typed.
        EXPECT_EQ(editor.text(), QStringLiteral("Naam"));
        EXPECT_EQ(form.GridCells().Cell(quillet::PhonebookGrid::kNameColumn, 0), "Naam");
        // Another writer's text replaces it.
        form.GridCells().SetCell(quillet::PhonebookGrid::kNameColumn, 0, "Wie");
        // A change made outside the editor does reach it while it is open, unlike the echo of its
        // own typing above.
        EXPECT_EQ(editor.text(), QStringLiteral("Wie"));
    }
    // Later tests in the same process expect Dutch texts, so the translation must not stay
    // installed.
    QCoreApplication::removeTranslator(&english);
}

// "Taal" keeps the choice; the program starts in it the next time.
TEST(EnglishWindow, TheChosenLanguageIsKeptAndUsedAtTheNextStart) {
    {
        AnsweringDialogs dialogs;
        TForm1 form(dialogs);
        // A form built on its own gets its settings by hand; the Program objects below are built
        // without this step.
        form.SetOfficeSettings(std::make_unique<quillet::OfficeSettings>(QString()));
        form.MoreMenu->findChild<QAction*>(QStringLiteral("Language_en"))->trigger();
        EXPECT_TRUE(form.LogW->toPlainText().endsWith(
            QStringLiteral("Taal: English (vanaf de volgende start)")));
        // With a form alone, the choice is logged and kept but the texts stay Dutch. Changing them
        // at once takes a Program, as the last test shows.
        EXPECT_EQ(form.Button1->text(), QStringLiteral("Haal op van toestel"));
    }
    {
        // Built after the first window is gone, so the English text can only come from the kept
        // choice.
        quillet::Program program;
        EXPECT_EQ(program.Window().Button1->text(), QStringLiteral("Fetch from phone"));
        auto* languages =
            program.Window().MoreMenu->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
        ASSERT_NE(languages, nullptr);
        // The menu isn't really opened here, so its signal is sent by hand before the check marks
        // are read.
        QMetaObject::invokeMethod(languages, "aboutToShow");
        EXPECT_TRUE(languages->findChild<QAction*>(QStringLiteral("Language_en"))->isChecked());
        EXPECT_FALSE(languages->findChild<QAction*>(QStringLiteral("Language_nl"))->isChecked());
        // Sets up the last check, and also leaves Dutch as the kept language for the tests that
        // follow.
        program.Window().MoreMenu->findChild<QAction*>(QStringLiteral("Language_nl"))->trigger();
    }
    quillet::Program dutch;
    EXPECT_EQ(dutch.Window().Button1->text(), QStringLiteral("Haal op van toestel"));
}

}  // namespace

namespace {

// A language chosen in "Meer" shows at once: the window, its menus, its file dialogs and the
// open office dialogs; back to Dutch the same way.
TEST(EnglishWindow, TheChosenLanguageShowsAtOnce) {
    quillet::Program program;
    TForm1& form = program.Window();
    form.show();
    // Opened before the language changes, because the test is about a dialog that is already on
    // screen.
    form.MoreMenu->findChild<QAction*>(QStringLiteral("MultiWrite"))->trigger();
    const auto choose = [&form](const char* action) {
        form.MoreMenu->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        // Lets events queued by the language change be handled before the texts are compared.
        QCoreApplication::processEvents();
    };
    // Searches again on each call, so no pointer to the dialog is held across a language change.
    const auto dialog = [&form] {
        return form.findChild<quillet::MultiWriteDialog*>(QStringLiteral("MultiWriteDialog"));
    };
    const struct {
        const char* action;
        const char* fetch;
        const char* label;
        const char* rowCopy;
        const char* more;
        const char* openTitle;
        const char* bothFilter;
        const char* dialogTitle;
        const char* log;
    } cases[] = {
        {"Language_en", "Fetch from phone", "Phone IP:", "Copy Row",
         "Write to several telephones...", "Load from file", "Phonebooks and contacts",
         "Write to several telephones", "Language: English"},
        {"Language_nl", "Haal op van toestel", "Toestel IP:", "Rij Kopi\u00ebren",
         "Schrijf naar meerdere toestellen...", "Laad uit bestand", "Telefoonboeken en contacten",
         "Schrijf naar meerdere toestellen", "Taal: Nederlands"},
    };
    // The order matters: the program starts in Dutch, so English first makes a real change, and
    // the Dutch case then proves the way back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        choose(c.action);
        EXPECT_EQ(form.Button1->text(), QString::fromUtf8(c.fetch));
        EXPECT_EQ(form.Label1->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(form.RowCopy->text(), QString::fromUtf8(c.rowCopy));
        EXPECT_EQ(MenuTexts(form).front(), QString::fromUtf8(c.more));
        // The file dialog's title and filters are read from its settings, so this checks them
        // without opening it.
        EXPECT_EQ(form.C_Openfile->Settings().title, c.openTitle);
        EXPECT_EQ(form.C_Openfile->Settings().firstFilter.description, c.bothFilter);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(dialog()->isVisible()) << "the open dialog stays open";
        EXPECT_EQ(dialog()->windowTitle(), QString::fromUtf8(c.dialogTitle));
        // The log line is itself in the language just chosen: "Language: English" after English,
        // "Taal: Nederlands" after Dutch.
        EXPECT_TRUE(form.LogW->toPlainText().endsWith(QString::fromUtf8(c.log)))
            << form.LogW->toPlainText().toStdString();
    }
}

}  // namespace
