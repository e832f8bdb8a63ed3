// SPDX-License-Identifier: GPL-3.0-or-later
// The file buttons "Laad uit bestand" and "Schrijf naar bestand": dialog, C_File, load and save,
// log line and error box, on real files in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/form1.hpp"
#include "core/phone_history.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::test::ReadFileBytes;
using quillet::testing::AnsweringDialogs;

class FileButtons : public ::testing::Test {
protected:
    void SetUp() override { form_ = std::make_unique<TForm1>(dialogs_); }
    void TearDown() override { form_.reset(); }

    // A path in the temporary folder, in the file system's bytes.
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::string FileText() const { return form_->C_File->currentText().toStdString(); }
    std::string LogText() const { return form_->LogW->toPlainText().toStdString(); }

    void FillGrid() {
        quillet::PhonebookGrid& cells = form_->GridCells();
        cells.SetCell(1, 1, "Receptie");
        cells.SetCell(2, 1, "200");
        cells.SetCell(2, 2, "201");  // a number without a name is no record
        cells.SetCell(1, 3, "Caf\xE9 \x80");
        cells.SetCell(1, 100, "Entry hundred");
    }

    quillet::test::TempDir tmp_{"quillet-buttons"};
    const fs::path dir_ = tmp_.path();
    AnsweringDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(FileButtons, CancelChangesNothingAndLogsNothing) {
    FillGrid();
    const std::string existing = PathOf("kept.qlf");
    { std::ofstream(existing, std::ios::binary) << "1;Old;1\r\n"; }
    for (QPushButton* button : {form_->Button3, form_->Button4}) {
        SCOPED_TRACE(button->objectName().toStdString());
        form_->C_File->setCurrentText(QString::fromStdString(existing));
        dialogs_.openedWith.clear();
        button->click();

        // The dialog started at the name in C_File.
        ASSERT_EQ(dialogs_.openedWith.size(), 1u);
        EXPECT_EQ(dialogs_.openedWith[0].toStdString(), existing);
        EXPECT_EQ(FileText(), existing);
        EXPECT_EQ(LogText(), "");
        EXPECT_TRUE(dialogs_.errors.empty());
        EXPECT_EQ(form_->GridCells().Cell(1, 1), "Receptie");
        EXPECT_EQ(form_->GridCells().Cell(1, 2), "");
        EXPECT_EQ(ReadFileBytes(existing), "1;Old;1\r\n");
    }
}

// A failed load or save keeps the chosen name in C_File, shows the error box and logs nothing.
TEST_F(FileButtons, FailureKeepsTheChosenNameAndShowsTheErrorBox) {
    const struct {
        bool save;
        std::string chosen;
        std::string boxText;
    } cases[] = {
        {false, PathOf("missing.qlf"),
         "Cannot open file \"" + PathOf("missing.qlf") + "\". No such file or directory."},
        {true, PathOf("no-folder/out.qlf"),
         "Cannot create file \"" + PathOf("no-folder/out.qlf") + "\". No such file or directory."},
        // A pipe must not hold the window: nobody writes to it or reads from it.
        {false, PathOf("pipe.qlf"),
         "Cannot open file \"" + PathOf("pipe.qlf") + "\". Not a regular file."},
        {true, PathOf("pipe.qlf"),
         "Cannot create file \"" + PathOf("pipe.qlf") + "\". Not a regular file."},
        // A NUL byte would end the file: entries 2 to 100 would be lost without a word.
        {false, PathOf("with-nul.qlf"),
         "\"" + PathOf("with-nul.qlf") +
             "\" kan niet worden geladen: er staat een NUL-byte in (regel 2), wat geen "
             "telefoonboekbestand bevat; er is niets geladen."},
    };
    ASSERT_EQ(::mkfifo(PathOf("pipe.qlf").c_str(), 0600), 0);
    quillet::test::WriteFileBytes(PathOf("with-nul.qlf"), std::string("1;A;1\r\n2;B\0;2\r\n", 15));
    FillGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialogs_.errors.clear();
        form_->C_File->setCurrentText(QStringLiteral("before.qlf"));
        (c.save ? dialogs_.saveAnswer : dialogs_.openAnswer) = QString::fromStdString(c.chosen);
        (c.save ? form_->Button4 : form_->Button3)->click();

        EXPECT_EQ(FileText(), c.chosen);
        ASSERT_EQ(dialogs_.errors.size(), 1u);
        EXPECT_EQ(dialogs_.errors[0].caption, "Quillet");
        EXPECT_EQ(dialogs_.errors[0].text, c.boxText);
        EXPECT_EQ(LogText(), "");
        EXPECT_EQ(form_->GridCells().Cell(1, 1), "Receptie");
    }
    EXPECT_FALSE(fs::exists(PathOf("no-folder")));
}

TEST_F(FileButtons, SaveThenLoadRoundTripsThroughTheButtons) {
    FillGrid();
    // Typed without an extension: the dialog adds ".qlf".
    dialogs_.saveAnswer = QString::fromStdString(PathOf("pb"));
    form_->Button4->click();
    const std::string path = PathOf("pb.qlf");
    ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors[0].text;
    EXPECT_EQ(FileText(), path);
    ASSERT_TRUE(fs::exists(path));
    const std::string saved = ReadFileBytes(path);
    const std::string head = "1;Receptie;200\r\n2;;201\r\n3;Caf\xE9 \x80;\r\n4;;\r\n";
    EXPECT_EQ(saved.substr(0, head.size()), head);
    EXPECT_EQ(LogText(), "\n100 regels, 3 records geschreven naar " + path);

    // Change the grid, then load the file back: the open dialog starts at the saved name.
    quillet::PhonebookGrid& cells = form_->GridCells();
    for (int row = 1; row <= 100; ++row) {
        cells.SetCell(1, row, "x");
        cells.SetCell(2, row, "y");
    }
    dialogs_.openAnswer = QString::fromStdString(path);
    form_->Button3->click();
    ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors[0].text;
    EXPECT_EQ(dialogs_.openedWith.back().toStdString(), path);
    EXPECT_EQ(LogText(), "\n100 regels, 3 records geschreven naar " + path +
                             "\n100 regels, 3 records geladen uit " + path);
    EXPECT_EQ(cells.Cell(1, 1), "Receptie");
    EXPECT_EQ(cells.Cell(2, 1), "200");
    EXPECT_EQ(cells.Cell(1, 2), "");
    EXPECT_EQ(cells.Cell(2, 2), "201");
    EXPECT_EQ(cells.Cell(1, 3), "Caf\xE9 \x80");
    EXPECT_EQ(cells.Cell(1, 50), "");
    EXPECT_EQ(cells.Cell(1, 100), "Entry hundred");
    EXPECT_EQ(cells.Cell(0, 100), "100");
}

// A name outside ASCII: the file is found under the file system's bytes, and C_File, the log
// line and the error box all show the name as chosen. A character outside Windows-1252 shows as
// "?" in the log.
// Notepad's "Unicode" (UTF-16 with its mark) loads, and a UTF-8 file's stray bytes are told.
TEST_F(FileButtons, AUtf16FileLoadsAndStrayBytesAreTold) {
    const std::string utf16 = PathOf("unicode.qlf");
    quillet::test::WriteFileBytes(utf16, std::string("\xFF\xFE"
                                                     "1\0;\0Z\0o\0\xEB\0;\0"
                                                     "2\0\r\0\n\0",
                                                     20));
    const std::string stray = PathOf("stray.qlf");
    quillet::test::WriteFileBytes(stray,
                                  "\xEF\xBB\xBF"
                                  "1;Zo\xC3\xAB\xFF;201\r\n");
    dialogs_.openAnswer = QString::fromStdString(utf16);
    form_->Button3->click();
    dialogs_.openAnswer = QString::fromStdString(stray);
    form_->Button3->click();
    ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors[0].text;
    EXPECT_EQ(LogText(), "\n1 regels, 1 records geladen uit " + utf16 + "\n" + utf16 +
                             " is UTF-16: de tekst is omgezet naar de tekenset van het toestel\n"
                             "1 regels, 1 records geladen uit " +
                             stray + "\n" + stray +
                             " is UTF-8: de tekst is omgezet naar de tekenset van het toestel\n" +
                             stray + ": 1 bytes zijn geen UTF-8 en zijn nu \"?\"");
    EXPECT_EQ(form_->GridCells().Cell(1, 1), "Zo\xEB?");
}

TEST_F(FileButtons, NonAsciiFileNameShowsAsTyped) {
    const QString folder = QFile::decodeName(QByteArray::fromStdString(PathOf("")));
    const QString shown = folder + QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x86\x92.qlf");
    const QString logged = folder + QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC ?.qlf");
    const std::string onDisk = QFile::encodeName(shown).toStdString();
    FillGrid();

    dialogs_.saveAnswer = shown;
    form_->Button4->click();
    ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors[0].text;
    EXPECT_TRUE(fs::exists(onDisk));
    EXPECT_EQ(form_->C_File->currentText(), shown);
    EXPECT_EQ(form_->LogW->toPlainText(),
              QStringLiteral("\n100 regels, 3 records geschreven naar ") + logged);

    dialogs_.openAnswer = shown;
    form_->Button3->click();
    EXPECT_TRUE(form_->LogW->toPlainText().endsWith(QStringLiteral("geladen uit ") + logged));

    fs::remove(onDisk);
    form_->Button3->click();
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_EQ(QString::fromStdString(dialogs_.errors[0].text),
              QStringLiteral("Cannot open file \"") + shown +
                  QStringLiteral("\". No such file or directory."));
}

// After a kept version was opened from the history place, "Schrijf naar bestand" and Enter must
// not replace that safety copy: the dialog starts in the last folder outside the history folder,
// a save into the history folder is refused, and replacing a file asks first.
TEST_F(FileButtons, AKeptVersionIsNeverSavedOverAndItsPlaceIsThereFromTheStart) {
    const fs::path data = dir_ / "data";
    // The data folder for this test alone, the one before back afterwards.
    struct DataHome {
        explicit DataHome(const fs::path& folder) {
            if (const char* old = std::getenv("XDG_DATA_HOME")) before = old;
            ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        }
        ~DataHome() {
            if (before) {
                ::setenv("XDG_DATA_HOME", before->c_str(), 1);
            } else {
                ::unsetenv("XDG_DATA_HOME");
            }
        }
        std::optional<std::string> before;
    } const dataHome(data);
    form_ = std::make_unique<TForm1>(dialogs_);  // its open dialog's place is the new folder's
    const std::string root = quillet::HistoryRoot();
    ASSERT_EQ(root, (data / "quillet" / "history").string());

    form_->Button3->click();  // cancelled: no write has happened yet
    EXPECT_TRUE(fs::is_directory(root));
    ASSERT_EQ(dialogs_.settingsSeen.back().places.size(), 1u);
    EXPECT_EQ(dialogs_.settingsSeen.back().places[0].folder, root);
    EXPECT_EQ(dialogs_.settingsSeen.back().places[0].caption, "Vorige inhoud van toestellen");

    FillGrid();
    dialogs_.saveAnswer = QString::fromStdString(PathOf("eigen.qlf"));
    form_->Button4->click();
    EXPECT_FALSE(dialogs_.settingsSeen.back().overwritePrompt);
    const std::string kept = quillet::PhoneHistory(root, 50).Keep("10.0.0.5", form_->GridCells());
    const std::string keptBytes = ReadFileBytes(kept);
    dialogs_.openAnswer = QString::fromStdString(kept);
    form_->Button3->click();
    ASSERT_EQ(FileText(), kept);

    form_->GridCells().SetCell(1, 1, "Anders");
    dialogs_.saveAnswer = QString::fromStdString(kept);
    const std::string log = LogText();
    form_->Button4->click();
    EXPECT_EQ(dialogs_.openedWith.back().toStdString(), dir_.string() + "/");
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_EQ(dialogs_.errors[0].text,
              "In de map met vorige inhoud van toestellen wordt niet geschreven. Kies een andere "
              "map.");
    EXPECT_EQ(ReadFileBytes(kept), keptBytes);
    EXPECT_EQ(LogText(), log);
    EXPECT_EQ(FileText(), kept);
}

// A double-click on a backup starts the window with its name: the window opens it as "Laad uit
// bestand" does, so that "Schrijf naar toestel" writes what the user sees.
TEST_F(FileButtons, TheOneExistingFileTheWindowIsStartedWithIsOpened) {
    const std::string file = PathOf("backup.qlf");
    { std::ofstream(file, std::ios::binary) << "1;Jan;201\r\n2;;\r\n"; }
    const QString name = QString::fromStdString(file);
    const struct {
        const char* label;
        QStringList arguments;
        bool opened;
    } cases[] = {
        {"the file", {name}, true},
        {"nothing", {}, false},
        {"two", {name, name}, false},
        {"a missing file", {QString::fromStdString(PathOf("missing.qlf"))}, false},
        {"a folder", {QString::fromStdString(dir_.string())}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        form_ = std::make_unique<TForm1>(dialogs_);
        form_->OpenStartFile(c.arguments);
        EXPECT_EQ(LogText(), c.opened ? "\n2 regels, 1 records geladen uit " + file : "");
        EXPECT_EQ(FileText(), c.opened ? file : "");
        EXPECT_EQ(form_->GridCells().Cell(1, 1), c.opened ? "Jan" : "");
        EXPECT_TRUE(dialogs_.errors.empty());
    }
}

}  // namespace
