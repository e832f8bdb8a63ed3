// SPDX-License-Identifier: GPL-3.0-or-later
// "Importeren uit adresboek..." against a real Radicale on 127.0.0.1: the grid filled in one
// undo step, the shrink question, and plain words for a refused sign-in and a server that is
// not there.
#include "app/office/addressbook_dialog.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "app/form1.hpp"
#include "app/office/office_settings.hpp"
#include "app/phonebook_model.hpp"
#include "gui/answering_dialogs.hpp"
#include "radicale_server.hpp"
#include "support/temp_dir.hpp"

namespace {

using quillet::AddressBookDialog;
using quillet::test::Card;
using quillet::test::Radicale;
using quillet::testing::AnsweringDialogs;

class AddressBookWindow : public ::testing::Test {
protected:
    AddressBookWindow() {
        // The cache of the last run's count lives in the test's own cache folder.
        const char* cache = std::getenv("XDG_CACHE_HOME");
        oldCache_ = cache ? cache : "";
        ::setenv("XDG_CACHE_HOME", (tmp_.path() / "cache").c_str(), 1);
        server_.MakeBook("/alice/work/");
        for (int i = 1; i <= 6; ++i) {
            server_.Put("/alice/work/c" + std::to_string(i) + ".vcf",
                        Card("c" + std::to_string(i), "Contact " + std::to_string(i),
                             "020 555 010" + std::to_string(i)));
        }
    }
    ~AddressBookWindow() override { ::setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1); }

    AddressBookDialog* Open(TForm1& form) {
        form.MoreMenu->findChild<QAction*>(QStringLiteral("AddressBookImport"))->trigger();
        return form.findChild<AddressBookDialog*>();
    }

    static void ImportAndWait(AddressBookDialog& dialog) {
        QSignalSpy ended(&dialog, &AddressBookDialog::ImportEnded);
        QTest::mouseClick(dialog.Import, Qt::LeftButton);
        ASSERT_TRUE(ended.wait(60000));
    }

    quillet::test::TempDir tmp_{"quillet-addressbook-window"};
    std::string oldCache_;
    Radicale server_;
};

TEST_F(AddressBookWindow, FillsTheGridInOneUndoStepAndAsksBeforeShrinking) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.GridCells().SetCell(1, 1, "Oud");
    auto* dialog = Open(form);
    ASSERT_NE(dialog, nullptr);
    dialog->Address->setText(QString::fromStdString(server_.Url("/alice/work/")));
    dialog->User->setText(QStringLiteral("alice"));
    dialog->Password->setText(QStringLiteral("secret"));
    ImportAndWait(*dialog);
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().text;
    EXPECT_TRUE(form.LogW->toPlainText().contains(QStringLiteral(
        "warning: the password for the address book at 127.0.0.1 goes over the network in "
        "clear; use https://")))
        << form.LogW->toPlainText().toStdString();
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Contact 1");
    EXPECT_EQ(form.GridCells().Cell(1, 6), "Contact 6");
    form.EditUndo->trigger();
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Oud");
    EXPECT_EQ(form.GridCells().Cell(1, 6), "");

    // Two of six left: far fewer than last time. Nee keeps the grid; Ja takes them.
    for (int i = 3; i <= 6; ++i) server_.Remove("/alice/work/c" + std::to_string(i) + ".vcf");
    dialogs.yesNoAnswer = false;
    ImportAndWait(*dialog);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    // The counts, as the command line gives them.
    EXPECT_EQ(dialogs.questions[0].text,
              "Het adresboek gaf 2 vermeldingen, de vorige keer 6: minder dan de helft. Toch "
              "gebruiken?");
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Oud");
    dialogs.yesNoAnswer = true;
    ImportAndWait(*dialog);
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(form.GridCells().Cell(1, 2), "Contact 2");
    EXPECT_EQ(form.GridCells().Cell(1, 3), "");
    EXPECT_TRUE(dialogs.errors.empty());
}

// Edits not saved are asked for before the import replaces them, as closing the window asks.
TEST_F(AddressBookWindow, EditsNotSavedAreAskedForBeforeTheImportReplacesThem) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    auto& model = form.GridModel();
    model.setData(model.index(2, 0), QStringLiteral("Piet"));  // entry 3, as typed
    auto* dialog = Open(form);
    ASSERT_NE(dialog, nullptr);
    dialog->Address->setText(QString::fromStdString(server_.Url("/alice/work/")));
    dialog->User->setText(QStringLiteral("alice"));
    dialog->Password->setText(QStringLiteral("secret"));

    dialogs.unsavedAnswer = quillet::UnsavedAnswer::Cancel;
    ImportAndWait(*dialog);
    ASSERT_EQ(dialogs.unsavedQuestions.size(), 1u);
    EXPECT_EQ(dialogs.unsavedQuestions[0].text, "De wijzigingen zijn niet opgeslagen.");
    EXPECT_EQ(form.GridCells().Cell(1, 3), "Piet");
    EXPECT_EQ(form.GridCells().Cell(1, 1), "");
    EXPECT_EQ(dialog->Status->text(),
              QStringLiteral("Niet gebruikt: het telefoonboek is niet gewijzigd."));

    dialogs.unsavedAnswer = quillet::UnsavedAnswer::Discard;
    ImportAndWait(*dialog);
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 2u);
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Contact 1");
    form.EditUndo->trigger();
    EXPECT_EQ(form.GridCells().Cell(1, 3), "Piet");
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(AddressBookWindow, PlainWordsForARefusedSignInAndAServerNotThere) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    auto* dialog = Open(form);
    ASSERT_NE(dialog, nullptr);
    const struct {
        std::string address;
        std::string password;
        std::string words;
    } cases[] = {
        {server_.Url("/alice/work/"), "wrong", "Het adresboek aanvaardt de gebruikersnaam"},
        {"http://127.0.0.1:1/book/", "secret", "Het adresboek is niet bereikbaar."},
    };
    for (const auto& c : cases) {
        dialogs.errors.clear();
        dialog->Address->setText(QString::fromStdString(c.address));
        dialog->User->setText(QStringLiteral("alice"));
        dialog->Password->setText(QString::fromStdString(c.password));
        ImportAndWait(*dialog);
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.address;
        EXPECT_EQ(dialogs.errors[0].text.rfind(c.words, 0), 0u) << dialogs.errors[0].text;
        EXPECT_EQ(form.GridCells().Cell(1, 1), "");
    }
    // The password is never kept with the settings.
    EXPECT_FALSE(form.Office().Value("AddressBookAddress").contains(QStringLiteral("secret")));
}

// An address book over https with a company CA: refused in plain words until "CA-bestand"
// names the CA (chosen with "..."), then read; the field is remembered with the others.
TEST(AddressBookWindowTls, TheCaFileFieldTrustsTheCompanyCa) {
    const quillet::test::TempDir tmp("quillet-addressbook-window-tls");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string oldCache = cache ? cache : "";
    ::setenv("XDG_CACHE_HOME", (tmp.path() / "cache").c_str(), 1);
    Radicale server(Radicale::Transport::Https);
    server.MakeBook("/alice/work/");
    server.Put("/alice/work/c1.vcf", Card("c1", "Contact 1", "0201"));
    const QString caFile = QString::fromStdString(server.CaFile());
    const QString settings = QString::fromStdString((tmp.path() / "settings").string());
    AnsweringDialogs dialogs;
    {
        TForm1 form(dialogs);
        form.SetOfficeSettings(std::make_unique<quillet::OfficeSettings>(settings));
        form.MoreMenu->findChild<QAction*>(QStringLiteral("AddressBookImport"))->trigger();
        auto* dialog = form.findChild<AddressBookDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->Address->setText(QString::fromStdString(server.Url("/alice/work/")));
        dialog->User->setText(QStringLiteral("alice"));
        dialog->Password->setText(QStringLiteral("secret"));
        const auto importAndWait = [dialog] {
            QSignalSpy ended(dialog, &AddressBookDialog::ImportEnded);
            QTest::mouseClick(dialog->Import, Qt::LeftButton);
            ASSERT_TRUE(ended.wait(60000));
        };
        importAndWait();
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(dialogs.errors[0].text.rfind("Het certificaat van het adresboek", 0), 0u)
            << dialogs.errors[0].text;
        EXPECT_EQ(form.GridCells().Cell(1, 1), "");

        // "..." cancelled keeps the field; a chosen file fills it.
        dialogs.openAnswer.reset();
        QTest::mouseClick(dialog->ChooseCaFile, Qt::LeftButton);
        EXPECT_TRUE(dialog->CaFile->text().isEmpty());
        dialogs.openAnswer = caFile;
        QTest::mouseClick(dialog->ChooseCaFile, Qt::LeftButton);
        EXPECT_EQ(dialog->CaFile->text(), caFile);
        ASSERT_EQ(dialogs.settingsSeen.size(), 2u);
        EXPECT_TRUE(dialogs.settingsSeen[1].fileMustExist);

        dialogs.errors.clear();
        importAndWait();
        EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().text;
        EXPECT_EQ(form.GridCells().Cell(1, 1), "Contact 1");
    }
    // Kept with the other fields: a new window's dialog starts with it.
    {
        TForm1 form(dialogs);
        form.SetOfficeSettings(std::make_unique<quillet::OfficeSettings>(settings));
        form.MoreMenu->findChild<QAction*>(QStringLiteral("AddressBookImport"))->trigger();
        auto* dialog = form.findChild<AddressBookDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->CaFile->text(), caFile);
    }
    ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
}

}  // namespace
