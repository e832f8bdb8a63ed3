// SPDX-License-Identifier: GPL-3.0-or-later
// "Schrijf naar meerdere toestellen..." with a list as an office types it: one question before
// many telephones are overwritten, failures that are easy to find, a list written whole.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTranslator>

#include "gui/office_fixture.hpp"

namespace {

using quillet::MultiWriteDialog;
using quillet::testing::AnsweringDialogs;
using quillet::testing::OfficeDialogs;

// Writing to a list asks once, naming how many (Nee: nothing is sent); a line that is no address
// is named by its number. After the run the summary names the telephones that failed, and they
// can be shown alone; a list written whole leaves nothing unsaved.
TEST_F(OfficeDialogs, AListIsAskedForOnceAndItsFailuresAreEasyToFind) {
    const std::vector<std::string> phones = StartGroup(2);
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    FillGrid(form, "Kantoor");
    form.show();
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);

    dialog->Addresses->setPlainText(
        QString::fromStdString(phones[0] + "\n# receptie\n10.0.0.5<cr>TOFILE=x\n"));
    QTest::mouseClick(dialog->Write, Qt::LeftButton);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].text,
              "Regel 3 is geen adres van een toestel: 10.0.0.5<cr>TOFILE=x");
    EXPECT_TRUE(dialogs.questions.empty());

    const std::string dead = "127.0.0.1:1";
    dialog->Addresses->setPlainText(QString::fromStdString(phones[0] + "\n" + dead + "\n"));
    dialogs.yesNoAnswer = false;
    QTest::mouseClick(dialog->Write, Qt::LeftButton);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "2 toestellen worden overschreven. Doorgaan?");
    EXPECT_EQ(dialog->Rows->rowCount(), 0);
    EXPECT_EQ(Versions(HistoryFolder(phones[0])), 0u) << "Nee: nothing sent";

    dialogs.yesNoAnswer = true;
    WriteAndWait(*dialog);
    EXPECT_EQ(States(*dialog),
              (QStringList{QStringLiteral("geschreven"), QStringLiteral("mislukt")}));
    EXPECT_TRUE(dialog->Summary->text().endsWith(QStringLiteral("; mislukt: ") +
                                                 QString::fromStdString(dead)))
        << dialog->Summary->text().toStdString();
    dialog->OnlyFailed->setChecked(true);
    EXPECT_TRUE(dialog->Rows->isRowHidden(0));
    EXPECT_FALSE(dialog->Rows->isRowHidden(1));
    dialog->OnlyFailed->setChecked(false);
    EXPECT_FALSE(dialog->Rows->isRowHidden(0));

    // Not every telephone holds the grid: closing still asks.
    dialogs.unsavedAnswer = quillet::UnsavedAnswer::Cancel;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 1u);

    // One telephone: no question before it; written whole, nothing is left unsaved.
    dialog->Addresses->setPlainText(QString::fromStdString(phones[1]));
    WriteAndWait(*dialog);
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(States(*dialog), QStringList{QStringLiteral("geschreven")});
    dialog->close();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.unsavedQuestions.size(), 1u);
}

// At its first size the results table shows a list of 30 nearly whole.
TEST_F(OfficeDialogs, TheResultsTableShowsMostOfAListOfThirty) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    auto* dialog = Open<MultiWriteDialog>(form, "MultiWrite");
    ASSERT_NE(dialog, nullptr);
    dialog->Rows->setRowCount(30);
    QTest::qWait(0);
    const int shown = dialog->Rows->viewport()->height() / dialog->Rows->rowHeight(0);
    EXPECT_GE(shown, 14) << dialog->Rows->viewport()->height();
}

}  // namespace

namespace {

// The dialogs this list work changed, at work, in both languages: a run with a telephone that
// failed, the differences of a kept version, the window's plain lines. With
// QUILLET_SCREENSHOT_DIR set they are saved there (scripts/office-screenshots.sh).
TEST_F(OfficeDialogs, ChangedDialogsAtWorkInBothLanguages) {
    const std::vector<std::string> phones = StartGroup(2);
    const std::string dead = "127.0.0.1:1";
    const struct {
        const char* language;
        const char* summaryEnd;
        const char* differences;
        const char* fetched;
        const char* reason;
    } cases[] = {
        {"nl", "; mislukt: 127.0.0.1:1", "1 vermelding verschilt van versie %1.",
         "vermeldingen gelezen van", "Het toestel op 127.0.0.1:1 is niet bereikbaar."},
        {"en", "; failed: 127.0.0.1:1", "1 entry differs from version %1.", "entries read from",
         "The telephone at 127.0.0.1:1 refused the connection or is out of reach."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QTranslator english;
        if (std::string(c.language) == "en") {
            ASSERT_TRUE(english.load(QStringLiteral(":/i18n/quillet_en.qm")));
            QCoreApplication::installTranslator(&english);
        }
        AnsweringDialogs dialogs;
        TForm1 form(dialogs);
        form.resize(900, 500);
        form.show();
        form.C_IPList->setEditText(QString::fromStdString(phones[0]));
        FillGrid(form, "Kantine Fran\xE7oise");
        form.GridCells().SetCell(2, 1, "0031-20-555 0199");
        auto* writing = Open<MultiWriteDialog>(form, "MultiWrite");
        ASSERT_NE(writing, nullptr);
        writing->Addresses->setPlainText(
            QString::fromStdString(phones[0] + "\n" + phones[1] + "\n" + dead + "\n"));
        WriteAndWait(*writing);
        EXPECT_TRUE(writing->Summary->text().endsWith(QString::fromUtf8(c.summaryEnd)))
            << writing->Summary->text().toStdString();
        // The failed telephone's reason in plain words, as after a single write.
        EXPECT_EQ(writing->Rows->item(2, MultiWriteDialog::kReasonColumn)->text(),
                  QString::fromUtf8(c.reason));

        FillGrid(form, "Receptie Oost");
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        EXPECT_TRUE(form.LogW->toPlainText().contains(QString::fromUtf8(c.fetched)));
        auto* history = Open<quillet::HistoryDialog>(form, "EarlierContents");
        ASSERT_NE(history, nullptr);
        // The first telephone as the user picks it from the list: by its folder, whose name holds
        // the telephone's port (the list is sorted by name, not by the order of the writes).
        const QString port = QString::fromStdString(phones[0].substr(phones[0].rfind(':') + 1));
        const auto folders =
            history->Telephones->findItems(QStringLiteral("_") + port, Qt::MatchEndsWith);
        ASSERT_EQ(folders.size(), 1);
        history->Telephones->setCurrentItem(folders.front());
        ASSERT_EQ(history->Address->text().toStdString(), phones[0]);
        history->Versions->selectRow(0);
        QTest::mouseClick(history->Compare, Qt::LeftButton);
        // The version is named by its sequence number, which the list shows.
        EXPECT_EQ(history->Status->text(),
                  QString::fromUtf8(c.differences).arg(history->Versions->item(0, 0)->text()));

        const QString folder = qEnvironmentVariable("QUILLET_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            const auto save = [&](QWidget& widget, const char* name) {
                widget.grab().save(
                    QStringLiteral("%1/%2-%3.png")
                        .arg(folder, QString::fromLatin1(name), QString::fromLatin1(c.language)));
            };
            save(*writing, "multi-write-run");
            save(*history, "earlier-contents-differences");
            save(form, "window-plain-lines");
        }
        QCoreApplication::removeTranslator(&english);
        // The next language's run starts from no kept version.
        std::filesystem::remove_all(quillet::HistoryRoot());
    }
}

}  // namespace
