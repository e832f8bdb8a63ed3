// SPDX-License-Identifier: GPL-3.0-or-later
// The two telephone buttons through the real window, against the simulated telephone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <ranges>

#include "app/form1.hpp"
#include "app/phonebook_model.hpp"
#include "core/grid_snapshot.hpp"
#include "core/peer_text.hpp"
#include "gui/answering_dialogs.hpp"
#include "sim_directory.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::test::PhoneSimProcess;
using quillet::testing::AnsweringDialogs;

// Clicks the fetch button (Button1) and the write button (Button2) of a real TForm1 and checks the
// grid, the log and what reached the other end. The other end is either the simulator process,
// which keeps what is written to it, or a RawListener that plays fixed replies in order. Each test
// puts the address in C_IPList before clicking, except the one about an empty address. Results are
// read from the log as soon as a click returns, so both commands must finish within the click.
QString Shown(TForm1& form, int storeRow, int storeCol) {
    // Takes the row first, while the store's Cell and SetCell take the column first. Store cells
    // shown in the view count from 1 and model cells from 0: store column 1, row 99 is model index
    // (98, 0).
    auto& model = form.GridModel();
    return model
        .data(model.index(quillet::PhonebookModel::ModelRow(storeRow),
                          quillet::PhonebookModel::ModelCol(storeCol)))
        .toString();
}

TEST(PhoneButtons, EmptyAddressIsReportedByBothButtons) {
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // Every log line brings its line break in front, so the text begins with one and does not end
    // with one.
    EXPECT_EQ(form.LogW->toPlainText().toStdString(),
              "\nFOUT: Toestel IP is niet ingegeven\nFOUT: Toestel IP is niet ingegeven");
    // The message belongs in the log only; no error dialog may open for it.
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST(PhoneButtons, FetchFillsTheVisibleGridAndWriteReachesTheTelephone) {
    // Declared before the telephone so that it is destroyed after it: the simulator works on a
    // file in this folder.
    const quillet::test::TempDir dir("quillet-phone-buttons");
    const fs::path directory = dir / "phone.qlf";
    // The simulator gets a copy, since the write below changes the directory it holds.
    fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory, fs::copy_options::overwrite_existing);
    PhoneSimProcess phone(QUILLET_PHONE_SIM,
                          {"--model", "SPA502G", "--directory", directory.string()});

    AnsweringDialogs dialogs;
    {
        TForm1 form(dialogs);
        form.show();
        form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
        QTest::mouseClick(form.Button1, Qt::LeftButton);

        EXPECT_TRUE(form.Phone.isSpa50x);
        EXPECT_EQ(Shown(form, 1, 1), QString::fromUtf8("Receptie"));
        EXPECT_EQ(Shown(form, 2, 1), QString::fromUtf8("Jan de Vries"));
        // Windows-1252 bytes from the telephone show as their characters.
        bool accented = false;
        // Looks through all 99 shown rows, so the test does not depend on where the sample
        // directory has this entry.
        for (int row = 1; row <= 99; ++row)
            accented |= Shown(form, row, 1) == QString::fromUtf8("Caf\u00e9 't Hoekje");
        EXPECT_TRUE(accented);
        // Row 100 is in the store but not in the view, so it is read from the store.
        EXPECT_EQ(form.GridCells().Cell(0, 100), "100");

        // An edit made in the grid goes to the telephone with the write button.
        form.GridModel().setData(form.GridModel().index(98, 0), QString::fromUtf8("Zo\u00eb"));
        form.GridModel().setData(form.GridModel().index(98, 1), QStringLiteral("+31 20 1234"));
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        EXPECT_EQ(form.LogW->toPlainText().count(QStringLiteral("Not saved!")), 0)
            << form.LogW->toPlainText().toStdString();
    }
    {
        // A new window starts with a grid of its own, so what it holds after the fetch came from
        // the telephone and not from the edit above.
        TForm1 again(dialogs);
        again.C_IPList->setEditText(QString::fromStdString(phone.Address()));
        QTest::mouseClick(again.Button1, Qt::LeftButton);
        EXPECT_EQ(again.GridCells().Cell(1, 99), "Zo\xeb");
        EXPECT_EQ(again.GridCells().Cell(2, 99), "+31 20 1234");
    }
    phone.Stop();
}

TEST(PhoneButtons, AFetchOfACutOffPageKeepsTheGrid) {
    // A directory page that ends after entry 3.
    std::string page = "<html><body><table>\n";
    // Entries 1 to 3 are well formed, so the reader gets some way in before it fails at 4.
    for (int n = 1; n <= 3; ++n) {
        page += "<tr><td>" + std::to_string(n) + ".<td><input name=\"x" + std::to_string(n) +
                "\" value=\"n=Nieuw;p=" + std::to_string(n) + "\">\n";
    }
    quillet::test::RawListener phone(
        {quillet::test::RawScript{quillet::test::HttpReply("HTTP/1.0 200 OK", page)}});
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    // Fills row 100 too, which the view does not show, with names that differ from the page's
    // "Nieuw". Even one entry taken over would show up in the comparison.
    for (int row = 1; row <= 100; ++row) {
        form.GridCells().SetCell(1, row, "Oud " + std::to_string(row));
        form.GridCells().SetCell(2, row, std::to_string(row));
    }
    quillet::GridSnapshot before;
    before.Take(form.GridCells());
    form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The reader's own line, then the plain one.
    EXPECT_TRUE(form.LogW->toPlainText().endsWith(
        QStringLiteral("\nCannot read 4\n") +
        QString::fromStdString(phone.Address() + " is geen toestel (geen telefoonboek gevonden)")))
        << form.LogW->toPlainText().toStdString();
    // A fetch is all or nothing: the three entries that could be read are not put in the grid
    // either.
    EXPECT_FALSE(before.Differs(form.GridCells()));
    EXPECT_TRUE(dialogs.errors.empty());
}

// The address box's text is one address: "<cr>" in it cannot add an option to the post (here a
// file the telephone's answer would be written to), for either button.
TEST(PhoneButtons, AnAddressThatWouldAddARequestOptionSendsNothing) {
    const quillet::test::TempDir dir("quillet-phone-steer");
    // A telephone is really listening at the first part of the address, so a missing file cannot
    // be put down to nobody answering.
    PhoneSimProcess phone(QUILLET_PHONE_SIM, {});
    const fs::path file = dir / "x.sh";
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.GridCells().SetCell(1, 1, "Receptie");
    form.C_IPList->setEditText(QString::fromStdString(
        phone.Address() + "/pdir.htm#<cr>TOFILE=" + file.string() + "<cr>Z="));
    for (QPushButton* button : {form.Button2, form.Button1}) {
        // Cleared for each button, so that the second check cannot pass on the first button's
        // message.
        form.LogW->clear();
        QTest::mouseClick(button, Qt::LeftButton);
        const std::string log = form.LogW->toPlainText().toStdString();
        EXPECT_NE(log.find("Error establish connection"), std::string::npos) << log;
        EXPECT_EQ(log.find("pdir.spa"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(file));
    }
    // The failed fetch, clicked last, must leave the grid as it was.
    EXPECT_EQ(form.GridCells().Cell(1, 1), "Receptie");
}

// A telephone's answer to the write shows in the log escaped and, when long, by its start: an
// 8 MB answer without line breaks leaves the window usable at once.
TEST(PhoneButtons, TheAnswerToAWriteIsLoggedEscapedAndBounded) {
    quillet::PhonebookGrid entries;
    entries.InitLayout();
    const std::string page =
        quillet::sim::RenderDirectoryPage(quillet::sim::Model::Spa922, entries);
    // The escape sequence is 4 bytes and 8 << 20 is 8388608, which together make the 8388612 bytes
    // named in the log.
    const std::string big = "\x1b[2J" + std::string(8 << 20, 'x');
    // The order matters: a write first reads the directory the telephone holds, which takes the
    // page, and only then posts, which gets the big answer.
    quillet::test::RawListener phone(
        {quillet::test::RawScript{quillet::test::HttpReply("HTTP/1.0 200 OK", page)},
         quillet::test::RawScript{quillet::test::HttpReply("HTTP/1.0 200 OK", big)}});
    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.GridCells().SetCell(1, 1, "Receptie");
    form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    const QString log = form.LogW->toPlainText();
    // The limit counts the answer's own bytes, not the escaped text. The 4 bytes of the sequence
    // use part of it, hence the - 4, though they show as 7 characters.
    const QString shown = QStringLiteral("\\x1B[2J") +
                          QString(static_cast<qsizetype>(quillet::kLoggedAnswerBytes) - 4, u'x') +
                          QStringLiteral("... (8388612 bytes)");
    // The answer's lines, then the plain line that says what happened.
    EXPECT_TRUE(log.contains(QLatin1Char('\n') + shown + QLatin1Char('\n')))
        << log.right(200).toStdString();
    EXPECT_FALSE(log.contains(QChar(0x1b)));
    // Bounds the whole log, so the answer cannot turn up a second time in full elsewhere in it.
    EXPECT_LT(log.size(), 10000);
}

}  // namespace

// A write keeps what the telephone held first, where quillet-cli's history finds it; a history
// folder that cannot be made stops the write before anything is sent.
TEST(PhoneButtons, WriteKeepsThePreviousDirectoryOrSendsNothing) {
    const quillet::test::TempDir dir("quillet-phone-history");
    // Copied into a string, because the setenv below may invalidate what getenv returned.
    const std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const fs::path data = dir / "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    PhoneSimProcess phone(QUILLET_PHONE_SIM, {}, (dir / "sim.log").string());

    AnsweringDialogs dialogs;
    TForm1 form(dialogs);
    form.C_IPList->setEditText(QString::fromStdString(phone.Address()));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    const fs::path folder =
        data / "quillet" / "history" / ("127.0.0.1_" + std::to_string(phone.Port()));
    const QString log = form.LogW->toPlainText();
    EXPECT_TRUE(log.contains(QString::fromStdString("\nVorige inhoud van het toestel bewaard in " +
                                                    folder.string() + "/")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Not saved!"))) << log.toStdString();
    // One write leaves exactly one version.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A file where the data folder should be.
    fs::remove_all(data);
    // With a plain file at this path no folder can be created below it, whatever rights the test
    // runs with.
    quillet::test::WriteFileBytes(data, "not a folder");
    form.LogW->clear();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    const QString refused = form.LogW->toPlainText();
    EXPECT_TRUE(refused.contains(QStringLiteral(
        "FOUT: de vorige inhoud van het toestel kan niet worden bewaard, dus is er niets "
        "verzonden: Cannot create folder")))
        << refused.toStdString();
    // The refusal must also end as a failed write does, with "Not saved!" as the last text.
    EXPECT_TRUE(refused.endsWith(QStringLiteral("Not saved!"))) << refused.toStdString();
    phone.Stop();
    int posts = 0;
    // split yields ranges of characters, not strings, so each is made into one for starts_with.
    for (const std::string& line :
         quillet::test::ReadFileBytes(dir / "sim.log") | std::views::split('\n') |
             std::views::transform([](auto r) { return std::string(r.begin(), r.end()); })) {
        posts += line.starts_with("phone-sim: POST ");
    }
    // Two clicks but one POST: the first write's. The refused one never posted.
    EXPECT_EQ(posts, 1);
    ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}
