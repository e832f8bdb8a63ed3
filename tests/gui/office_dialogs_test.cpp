// SPDX-License-Identifier: GPL-3.0-or-later
// The office's dialogs behind "Meer", driven as a user drives them, against simulated
// telephones on 127.0.0.1 and the real history folder.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "app/office/history_dialog.hpp"
#include "app/office/multi_write_dialog.hpp"
#include "core/phone_history.hpp"
#include "gui/answering_dialogs.hpp"
#include "gui/office_fixture.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::HistoryDialog;
using quillet::MultiWriteDialog;
using quillet::testing::AnsweringDialogs;
using quillet::testing::kRunWaitMs;
using quillet::testing::OfficeDialogs;

TEST_F(OfficeDialogs, MoreSitsRightOfTheFourButtonsAndNamesItsEntries) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    EXPECT_EQ(form.MoreButton->x(), form.Button2->x() + form.Button2->width() + 7);
    EXPECT_EQ(form.MoreButton->accessibleName(), QStringLiteral("Meer"));
    EXPECT_EQ(form.MoreButton->menu(), form.MoreMenu);
    EXPECT_EQ(form.Button2->geometry(), QRect(400, 8, 137, 25));
    EXPECT_EQ(form.Button4->geometry(), QRect(400, 40, 137, 25));
    QStringList entries;
    for (QAction* action : form.MoreMenu->actions()) entries << action->text();
    EXPECT_EQ(
        entries,
        (QStringList{QStringLiteral("Schrijf naar meerdere toestellen..."),
                     QStringLiteral("Importeren uit adresboek..."),
                     QStringLiteral("Vorige inhoud..."), QString(), QStringLiteral("&Nummers..."),
                     QStringLiteral("Nummers &herschrijven"), QStringLiteral("&Taal")}));
    // Keyboard: a tab stop after the grid, and Alt+M.
    EXPECT_TRUE(form.MoreButton->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(form.MoreButton->text(), QStringLiteral("&Meer"));
}

// Five telephones with four at once (one more than a batch), one of them asking for a password:
// each is written once, its previous directory kept; the sign-in is asked once. Written again
// with "Alleen gewijzigde", every one is unchanged; an address that does not answer fails.
TEST_F(OfficeDialogs, WritesEveryTelephoneOnceThenFindsThemUnchanged) {
    std::vector<std::string> open = StartGroup(4);
    const std::vector<std::string> locked =
        StartGroup(1, {"--user", "admin", "--password", "geheim"});
    AnsweringDialogs dialogs;
    quillet::SignInAnswer answer;
    answer.user = "admin";
    answer.password = "geheim";
    dialogs.signInAnswers = {answer};
    TForm1 form(dialogs);
    FillGrid(form, "Kantoor");
    form.show();
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->OnlyChanged->isChecked());
    dialog->Jobs->setValue(4);
    // The same telephone twice, spelled differently, is written once.
    dialog->Addresses->setPlainText(
        QString::fromStdString(open[0] + "\n" + open[1] + "\n\n# comment\n" + locked[0] + "\n" +
                               open[2] + "\n" + open[3] + "\nhttp://" + open[0] + "/\n"));
    WriteAndWait(*dialog);
    EXPECT_EQ(States(*dialog), QStringList(5, QStringLiteral("geschreven")))
        << dialog->Summary->text().toStdString();
    EXPECT_EQ(dialogs.signInRequests.size(), 1u);
    EXPECT_EQ(dialog->Progress->value(), 5);
    EXPECT_EQ(dialog->Progress->maximum(), 5);
    for (const std::string& address : open) EXPECT_EQ(Versions(HistoryFolder(address)), 1u);
    EXPECT_EQ(Versions(HistoryFolder(locked[0])), 1u);
    EXPECT_TRUE(form.LogW->toPlainText().contains(
        QStringLiteral("Schrijf naar meerdere toestellen: 5 van 5 toestellen geschreven, 0 "
                       "ongewijzigd, 0 mislukt")))
        << form.LogW->toPlainText().toStdString();

    // Unchanged now; the telephone that asked signs in with the answer it accepted before
    // only when the keyring kept it: here it asks again, and the same answer is used.
    dialogs.signInAnswers.push_back(answer);
    dialog->Addresses->appendPlainText(QStringLiteral("127.0.0.1:1"));
    WriteAndWait(*dialog);
    const QStringList states = States(*dialog);
    ASSERT_EQ(states.size(), 6);
    EXPECT_EQ(states.mid(0, 5), QStringList(5, QStringLiteral("ongewijzigd")));
    EXPECT_EQ(states[5], QStringLiteral("mislukt"));
    EXPECT_FALSE(dialog->Rows->item(5, 2)->text().isEmpty());
    for (const std::string& address : open) EXPECT_EQ(Versions(HistoryFolder(address)), 1u);
}

// "Stoppen" starts no new telephone; the one being written ends as written.
TEST_F(OfficeDialogs, StopLetsTheRunningTelephoneEndAndStartsNoOther) {
    const std::vector<std::string> slow = StartGroup(4, {"--delay", "400"});
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    FillGrid(form, "Kantoor");
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    dialog->Jobs->setValue(1);
    QString list;
    for (const std::string& address : slow) list += QString::fromStdString(address) + '\n';
    dialog->Addresses->setPlainText(list);
    QSignalSpy ended(dialog, &MultiWriteDialog::RunEnded);
    QTest::mouseClick(dialog->Write, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return States(*dialog)[0] == QStringLiteral("bezig"); }));
    EXPECT_TRUE(dialog->Stop->isEnabled());
    EXPECT_FALSE(dialog->Write->isEnabled());
    QTest::mouseClick(dialog->Stop, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kRunWaitMs));
    EXPECT_EQ(States(*dialog), (QStringList{QStringLiteral("geschreven"), QStringLiteral("wachten"),
                                            QStringLiteral("wachten"), QStringLiteral("wachten")}));
    EXPECT_TRUE(dialog->Summary->text().endsWith(QStringLiteral("3 niet gestart")))
        << dialog->Summary->text().toStdString();
    EXPECT_EQ(Versions(HistoryFolder(slow[1])), 0u);
    EXPECT_TRUE(dialog->Write->isEnabled());
}

// An empty grid written to telephones of which some hold entries: one question names those
// (and only those); "Nee" leaves them as they are, "Ja" writes them again, keeping what they
// held first. A telephone that holds no entry is not asked about.
TEST_F(OfficeDialogs, AnEmptyDirectoryIsAskedOnceForTheTelephonesItWouldEmpty) {
    const std::vector<std::string> phones = StartGroup(3);
    const std::vector<std::string> holding = {phones[0], phones[2]};
    AnsweringDialogs dialogs;
    dialogs.yesNoAnswer = false;
    TForm1 form(dialogs);
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    FillGrid(form, "Eerste");
    dialog->Addresses->setPlainText(QString::fromStdString(holding[0] + "\n" + holding[1]));
    // Each write to more than one telephone first asks once whether to go on.
    dialogs.nextYesNo = {true};
    WriteAndWait(*dialog);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "2 toestellen worden overschreven. Doorgaan?");
    for (int row : {1, 2}) {
        for (int column : {1, 2}) form.GridCells().SetCell(column, row, "");
    }
    dialog->Addresses->setPlainText(
        QString::fromStdString(phones[0] + "\n" + phones[1] + "\n" + phones[2]));

    dialogs.nextYesNo = {true};
    WriteAndWait(*dialog);
    ASSERT_EQ(dialogs.questions.size(), 3u) << States(*dialog).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogs.questions[1].text, "3 toestellen worden overschreven. Doorgaan?");
    const std::string& question = dialogs.questions[2].text;
    EXPECT_NE(question.find("op 2 toestellen worden gewist"), std::string::npos) << question;
    EXPECT_NE(question.find(holding[0]), std::string::npos) << question;
    EXPECT_NE(question.find(holding[1]), std::string::npos) << question;
    EXPECT_EQ(question.find(phones[1]), std::string::npos) << question;
    EXPECT_EQ(States(*dialog),
              QStringList({QStringLiteral("mislukt"), QStringLiteral("ongewijzigd"),
                           QStringLiteral("mislukt")}));
    for (const std::string& address : holding) EXPECT_EQ(Versions(HistoryFolder(address)), 1u);

    dialogs.yesNoAnswer = true;
    WriteAndWait(*dialog);
    ASSERT_EQ(dialogs.questions.size(), 5u);
    EXPECT_EQ(States(*dialog),
              QStringList({QStringLiteral("geschreven"), QStringLiteral("ongewijzigd"),
                           QStringLiteral("geschreven")}));
    // What they held ("Eerste") was kept before they were emptied.
    for (const std::string& address : holding) EXPECT_EQ(Versions(HistoryFolder(address)), 2u);

    // Now that none holds an entry, only whether to go on is asked.
    WriteAndWait(*dialog);
    EXPECT_EQ(dialogs.questions.size(), 6u);
    EXPECT_EQ(States(*dialog),
              QStringList({QStringLiteral("ongewijzigd"), QStringLiteral("ongewijzigd"),
                           QStringLiteral("ongewijzigd")}));
}

// The kept versions of a telephone, newest first; a version loaded as one undo step, compared
// with the telephone, and written back after the question, keeping what it held first.
TEST_F(OfficeDialogs, EarlierContentsAreListedComparedLoadedAndRestored) {
    const std::string phone = StartGroup(1)[0];
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.C_IPList->setEditText(QString::fromStdString(phone));
    FillGrid(form, "Eerste");
    QTest::mouseClick(form.Button2, Qt::LeftButton);  // keeps the simulator's sample
    FillGrid(form, "Tweede");
    QTest::mouseClick(form.Button2, Qt::LeftButton);  // keeps "Eerste"

    auto* dialog = Open<HistoryDialog>(form, "EarlierContents");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->Telephones->count(), 1);
    EXPECT_EQ(dialog->Address->text().toStdString(), phone);
    ASSERT_EQ(dialog->Versions->rowCount(), 2);
    EXPECT_EQ(dialog->Versions->item(0, 0)->text(), QStringLiteral("2"));  // its sequence number
    EXPECT_EQ(dialog->Versions->item(1, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->Versions->item(0, 2)->text(), QStringLiteral("2"));
    dialog->Versions->selectRow(0);  // "Eerste"

    QTest::mouseClick(dialog->Compare, Qt::LeftButton);
    ASSERT_EQ(dialog->Differences->rowCount(), 1) << dialog->Status->text().toStdString();
    EXPECT_EQ(dialog->Differences->item(0, 0)->text(), QStringLiteral("1"));
    // Names and numbers as a person reads them; one entry in the singular.
    EXPECT_EQ(dialog->Differences->item(0, 1)->text(), QStringLiteral("Eerste  100"));
    EXPECT_EQ(dialog->Differences->item(0, 2)->text(), QStringLiteral("Tweede  100"));
    // Named by its sequence number, which later writes do not change.
    EXPECT_EQ(dialog->Status->text(), QStringLiteral("1 vermelding verschilt van versie 2."));
    // The time column takes its text whole.
    const QTableWidgetItem* time = dialog->Versions->item(0, 1);
    EXPECT_GE(dialog->Versions->columnWidth(1),
              dialog->Versions->fontMetrics().horizontalAdvance(time->text()))
        << time->text().toStdString();

    QTest::mouseClick(dialog->Load, Qt::LeftButton);
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Eerste");
    form.EditUndo->trigger();
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Tweede");

    dialogs.yesNoAnswer = false;
    QTest::mouseClick(dialog->Restore, Qt::LeftButton);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialog->Versions->rowCount(), 2);  // Nee: nothing written, nothing kept
    dialogs.yesNoAnswer = true;
    dialog->Versions->selectRow(0);
    QTest::mouseClick(dialog->Restore, Qt::LeftButton);
    ASSERT_EQ(dialog->Versions->rowCount(), 3) << form.LogW->toPlainText().toStdString();
    // What it held ("Tweede") was kept first; the telephone now holds "Eerste".
    quillet::PhonebookGrid now;
    now.InitLayout();
    ASSERT_TRUE(form.FetchDirectoryFrom(QString::fromStdString(phone), now));
    EXPECT_EQ(now.Cell(1, 1), "Eerste");
    quillet::PhonebookGrid newest;
    quillet::PhoneHistory(quillet::HistoryRoot(), 50).Load(phone, 1, newest);
    EXPECT_EQ(newest.Cell(1, 1), "Tweede");
}

// "Zoeken op het netwerk..." adds the telephones a range holds; a range that is not one is
// said, and nothing is asked.
TEST_F(OfficeDialogs, SearchingTheNetworkAddsTheTelephonesFound) {
    const std::string phone = StartGroup(1)[0];
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    dialog->ScanRange->setText(QStringLiteral("127.0.0.0/33"));
    QTest::mouseClick(dialog->Scan, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialog->Scan->isEnabled());

    dialog->Addresses->setPlainText(QStringLiteral("10.0.0.5"));
    dialog->ScanRange->setText(QStringLiteral("127.0.0.1-127.0.0.1"));
    dialog->ScanPort->setValue(sims_.back()->Port());
    QSignalSpy ended(dialog, &MultiWriteDialog::ScanEnded);
    QTest::mouseClick(dialog->Scan, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kRunWaitMs));
    EXPECT_EQ(dialog->Addresses->toPlainText().toStdString(), "10.0.0.5\n" + phone);
    // Found again: listed once.
    QTest::mouseClick(dialog->Scan, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kRunWaitMs));
    EXPECT_EQ(dialog->Addresses->toPlainText().toStdString(), "10.0.0.5\n" + phone);
}

// The list, the dialog's place and the scan range come back at the next start; a password in
// an address is not kept.
TEST_F(OfficeDialogs, TheListAndThePlaceAreRememberedWithoutPasswords) {
    const std::string store = (tmp_.path() / "settings").string();
    const std::string phone = StartGroup(1)[0];
    AnsweringDialogs dialogs;
    QRect place;
    {
        TForm1 form(dialogs, quillet::SettingsComponent(QString::fromStdString(store)));
        FillGrid(form, "Kantoor");
        auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
        ASSERT_NE(dialog, nullptr);
        dialog->setGeometry(200, 150, 700, 560);
        dialog->Addresses->setPlainText(QString::fromStdString("admin:geheim@" + phone));
        WriteAndWait(*dialog);
        dialog->hide();
        place = dialog->geometry();
    }
    TForm1 again(dialogs, quillet::SettingsComponent(QString::fromStdString(store)));
    auto* dialog = Open<MultiWriteDialog>(again, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Addresses->toPlainText().toStdString(), "admin@" + phone);
    EXPECT_EQ(dialog->geometry().size(), place.size());
}

// What a screen reader says for each control of the office dialogs: a name for every one the
// keyboard reaches.
TEST_F(OfficeDialogs, EveryControlOfTheDialogsHasANameForScreenReaders) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    for (const char* action : {"MultiWrite", "AddressBookImport", "EarlierContents"}) {
        form.MoreMenu->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    const QList<QDialog*> opened = form.findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(opened.size(), 3);
    for (QDialog* dialog : opened) {
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(dialog)) continue;
            // A spin box's or a combo box's own editor speaks for its box.
            if (qobject_cast<QAbstractSpinBox*>(control->parentWidget())) continue;
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(spoken, nullptr);
            EXPECT_FALSE(spoken->text(QAccessible::Name).isEmpty())
                << dialog->windowTitle().toStdString() << ": "
                << control->metaObject()->className();
        }
    }
}

}  // namespace
