// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts files in the window: offered by the file dialogs, imported and exported by extension,
// dropped on the window; the phonebook file name in C_File stays as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/form1.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/temp_dir.hpp"

namespace {

// Drives a real TForm1 with scripted dialog answers and checks what contacts files do to its grid,
// its log and the name in C_File. The fixture shows a window and writes a two-card vCard to disk
// before each test. Most tests then set openAnswer or saveAnswer, click Button3 to load or Button4
// to save, and read the outcome from GridCells, the last block of LogW or the written file. Two
// tests go round the open dialog: one calls OpenFile, the other sends drag and drop events.
constexpr char kVCard[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Dvo\xC5\x99\xC3\xA1k\r\nTEL;TYPE=CELL:+31 6 1234 "
    "5678\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bas\r\nTEL:201\r\nEND:VCARD\r\n";

// Binary mode keeps the \r\n line ends and the leading bytes that the export test compares. A file
// that can't be opened gives an empty string, so a check that some text is absent proves nothing
// without one that finds text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ContactFiles : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>(dialogs_);
        form_->show();
        // A marker name: the contacts tests compare C_File with it afterwards to see that an
        // import or export didn't put its own file there.
        form_->C_File->setCurrentText(QStringLiteral("telefoon.qlf"));
        contacts_ = dir_.File("adresboek.vcf");
        // The unnamed stream closes at the end of this statement, so the card file is complete on
        // disk before a test body opens it.
        std::ofstream(contacts_, std::ios::binary) << kVCard;
    }

    // Reads only the last block, so it has to be called right after the action whose message is
    // wanted; a later message hides the earlier one.
    std::string LastLog() const {
        return form_->LogW->document()->lastBlock().text().toStdString();
    }
    // Expects the two cards of kVCard in the grid. Cell takes the column first, then the row:
    // column 1 holds names, column 2 numbers, and entries start at row 1. The empty name in row 3
    // shows that two cards gave two entries.
    void ExpectImported() {
        const auto& cells = form_->GridCells();
        // Grid cells hold one byte per character: "á" is C3 A1 in the card's UTF-8 and arrives as
        // the single byte E1.
        EXPECT_EQ(cells.Cell(1, 1), "Anna Dvor\xE1k");  // "ř" has no place in the code page
        // The spaces of "+31 6 1234 5678" are dropped and the plus sign stays.
        EXPECT_EQ(cells.Cell(2, 1), "+31612345678");
        EXPECT_EQ(cells.Cell(1, 2), "Bas");
        EXPECT_EQ(cells.Cell(1, 3), "");
        EXPECT_EQ(form_->C_File->currentText(), QStringLiteral("telefoon.qlf"));
        EXPECT_NE(LastLog().find("adresboek.vcf"), std::string::npos) << LastLog();
    }

    // Members are destroyed in reverse order, so form_ goes first, while the dialogs_ it was built
    // on and the folder still exist.
    const quillet::test::TempDir dir_{"quillet-contacts"};
    std::string contacts_;
    quillet::testing::AnsweringDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(ContactFiles, TheDialogsOfferContactsAfterThePhonebookFilter) {
    form_->Button3->click();
    form_->Button4->click();
    // Stops the test before the indexing below if a click opened no dialog. The open settings come
    // first because Button3 is clicked first.
    ASSERT_EQ(dialogs_.settingsSeen.size(), 2u);
    const auto& open = dialogs_.settingsSeen[0];
    const auto& save = dialogs_.settingsSeen[1];
    // Both dialogs keep *.qlf as their main filter and default extension, so contacts formats are
    // extra choices and a name typed without an extension still means a phonebook.
    for (const auto& settings : {open, save}) {
        EXPECT_EQ(settings.filterPattern, "*.qlf");
        EXPECT_EQ(settings.defaultExt, "qlf");
    }
    ASSERT_EQ(open.moreFilters.size(), 1u);
    EXPECT_EQ(open.moreFilters[0].description + " (" + open.moreFilters[0].patterns + ")",
              "Contacten (*.vcf *.vcard *.csv)");
    // Opening groups the contacts patterns in one filter; saving lists CSV and vCard apart,
    // because there the extension decides which format is written.
    ASSERT_EQ(save.moreFilters.size(), 2u);
    EXPECT_EQ(save.moreFilters[0].description + " (" + save.moreFilters[0].patterns + ")",
              "CSV (*.csv)");
    EXPECT_EQ(save.moreFilters[1].description + " (" + save.moreFilters[1].patterns + ")",
              "vCard (*.vcf)");
}

// One contact is "1 contact", one number "1 nummer"; a ".vcard" file is a vCard.
TEST_F(ContactFiles, ALogLineCountsOneInTheSingular) {
    const std::string one = dir_.File("een.vcard");
    std::ofstream(one, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bas\r\nTEL:201\r\nEND:VCARD\r\n";
    dialogs_.openAnswer = QString::fromStdString(one);
    form_->Button3->click();
    EXPECT_EQ(LastLog(), "1 nummer uit 1 contact ingelezen uit " + one +
                             "; 0 zonder nummer overgeslagen, 0 dubbel, 0 weggelaten (vol)");
    // The export writes the grid as the import above left it, with Bas as its one entry, so this
    // count depends on the earlier click.
    dialogs_.saveAnswer = QString::fromStdString(dir_.File("een.csv"));
    form_->Button4->click();
    EXPECT_EQ(LastLog(), "1 contact geschreven naar " + dir_.File("een.csv"));
}

// The words an import adds to names reach the telephone: they follow the window's language, and
// so does the line of its counts.
TEST_F(ContactFiles, TheWordsAnImportAddsFollowTheWindowsLanguage) {
    // One contact with two numbers becomes two entries, and the added word tells them apart. A
    // contact with one number gets no such word: Anna's single mobile number in kVCard is imported
    // under her bare name.
    const std::string two = dir_.File("twee.vcf");
    std::ofstream(two, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bas\r\nTEL;TYPE=WORK:201\r\nTEL;TYPE=CELL:0612\r\n"
           "END:VCARD\r\n";
    // This file does have a phone column, but Anna's field in it is empty; mail.csv below has no
    // phone column at all. The two cases have different messages.
    const std::string empty = dir_.File("leeg.csv");
    std::ofstream(empty, std::ios::binary) << "Name,Phone\r\nAnna,\r\n";
    const std::string mail = dir_.File("mail.csv");
    std::ofstream(mail, std::ios::binary) << "Name,E-mail Address\r\nAnna,anna@example.org\r\n";
    const struct {
        bool english;
        const char* work;
        const char* mobile;
        std::string line;
        std::string nothing;
        std::string noColumn;
    } cases[] = {
        {false, "Bas (werk)", "Bas (mobiel)",
         "2 nummers uit 1 contact ingelezen uit " + two +
             "; 0 zonder nummer overgeslagen, 0 dubbel, 0 weggelaten (vol)",
         "Niets ingelezen uit " + empty +
             ": geen contact met een telefoonnummer; het telefoonboek blijft zoals het was",
         "Niets ingelezen uit " + mail +
             ": de eerste regel noemt geen kolom met telefoonnummers; het telefoonboek blijft "
             "zoals het was"},
        {true, "Bas (work)", "Bas (mobile)",
         "2 numbers from 1 contact read from " + two +
             "; 0 without a number skipped, 0 duplicates, 0 left out (full)",
         "Nothing imported from " + empty +
             ": it holds no contact with a telephone number; the directory is left as it was",
         "Nothing imported from " + mail +
             ": its first line names no column of telephone numbers; the directory is left as it "
             "was"},
    };
    // The second round imports over the rows of the first. Finding "Bas (work)" in row 1 therefore
    // also shows that an import replaces the entries instead of adding to them.
    for (const auto& c : cases) {
        QTranslator english;
        if (c.english) {
            ASSERT_TRUE(english.load(QStringLiteral(":/i18n/quillet_en.qm")));
            QCoreApplication::installTranslator(&english);
        }
        form_->OpenFile(QString::fromStdString(two));
        EXPECT_EQ(form_->GridCells().Cell(1, 1), c.work);
        EXPECT_EQ(form_->GridCells().Cell(1, 2), c.mobile);
        EXPECT_EQ(LastLog(), c.line);
        form_->OpenFile(QString::fromStdString(empty));
        EXPECT_EQ(LastLog(), c.nothing);
        form_->OpenFile(QString::fromStdString(mail));
        EXPECT_EQ(LastLog(), c.noColumn);
        // In the Dutch round the translator was never installed, and this call then does nothing.
        // In the English round it brings back Dutch for the tests that follow.
        QCoreApplication::removeTranslator(&english);
    }
}

TEST_F(ContactFiles, ImportThroughTheOpenDialogKeepsThePhonebookName) {
    // The answer has to be set before the click, because the click runs the dialog and the import
    // to the end before it returns.
    dialogs_.openAnswer = QString::fromStdString(contacts_);
    form_->Button3->click();
    ExpectImported();
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(ContactFiles, AFileWithoutNumbersIsLoggedAndKeepsTheGrid) {
    const struct {
        const char* file;
        const char* bytes;
        const char* why;
    } cases[] = {
        {"geen.csv", "Name,Phone\r\nAnna,-\r\n", ": geen contact met een telefoonnummer"},
        {"mail.csv", "Name,E-mail Address\r\nAnna,anna@example.org\r\n",
         ": de eerste regel noemt geen kolom met telefoonnummers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Both cells are filled again in each round, so a case that wrongly changed the grid can't
        // affect the next one.
        form_->GridCells().SetCell(1, 1, "Receptie");
        form_->GridCells().SetCell(2, 1, "200");
        const std::string file = dir_.File(c.file);
        std::ofstream(file, std::ios::binary) << c.bytes;
        dialogs_.openAnswer = QString::fromStdString(file);
        form_->Button3->click();
        // A file without usable numbers is reported in the log only, not in an error box.
        EXPECT_TRUE(dialogs_.errors.empty());
        EXPECT_EQ(form_->GridCells().Cell(1, 1), "Receptie");
        EXPECT_EQ(form_->GridCells().Cell(2, 1), "200");
        EXPECT_EQ(LastLog(), "Niets ingelezen uit " + file + c.why +
                                 "; het telefoonboek blijft zoals het was");
    }
}

TEST_F(ContactFiles, ExportThroughTheSaveDialogByExtension) {
    // The grid holds "é" as the byte E9; the exported file must hold it as C3 A9.
    form_->GridCells().SetCell(1, 1, "Caf\xE9");
    form_->GridCells().SetCell(2, 1, "200");
    for (const char* name : {"uit.csv", "uit.vcf"}) {
        SCOPED_TRACE(name);
        dialogs_.saveAnswer = QString::fromStdString(dir_.File(name));
        form_->Button4->click();
        const std::string text = ReadFile(dir_.File(name));
        EXPECT_NE(text.find("Caf\xC3\xA9"), std::string::npos);  // UTF-8, not the code page
        EXPECT_EQ(text.find("[Phonebook]"), std::string::npos);
        EXPECT_EQ(form_->C_File->currentText(), QStringLiteral("telefoon.qlf"));
        EXPECT_NE(LastLog().find(name), std::string::npos) << LastLog();
    }
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with". The CSV opens with the UTF-8 byte order mark EF BB BF, before its quoted
    // headings.
    EXPECT_EQ(ReadFile(dir_.File("uit.csv")).rfind("\xEF\xBB\xBF\"Naam\",\"Nummer\"\r\n", 0), 0u);
    EXPECT_EQ(ReadFile(dir_.File("uit.vcf")).rfind("BEGIN:VCARD\r\n", 0), 0u);
}

TEST_F(ContactFiles, ADroppedFileIsImportedOrLoadedByItsExtension) {
    // Sends the enter event before the drop, as a real drag does. sendEvent returns only after the
    // window has handled the event, so the mime data can live on the stack.
    const auto drop = [this](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint at = form_->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form_.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form_.get(), &dropped);
    };
    drop(contacts_);
    ExpectImported();

    const std::string phonebook = dir_.File("ander.qlf");
    dialogs_.saveAnswer = QString::fromStdString(phonebook);
    form_->Button4->click();  // saves the imported grid as a phonebook file
    // Blanks the name after saving, so that its return below can only come from the dropped file.
    form_->GridCells().SetCell(1, 1, "");
    drop(phonebook);
    EXPECT_EQ(form_->GridCells().Cell(1, 1), "Anna Dvor\xE1k");
    // A phonebook's full path does end up in C_File, whereas the contacts drop above left the old
    // name there.
    EXPECT_EQ(form_->C_File->currentText(), QString::fromStdString(phonebook));
}

}  // namespace
