// SPDX-License-Identifier: GPL-3.0-or-later
// The drop-down lists of "Toestel IP" and "Bestand": what worked last comes first, and the
// lists are remembered with the boxes' texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "gui/answering_dialogs.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::testing::AnsweringDialogs;

// Entries from top to bottom, so comparing the result checks order and duplicates too. The text in
// the edit field is not included.
QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

// The raw bytes of the stored file, so a search finds a text under whichever key it was written.
std::string StoreText(const QString& folder) {
    return quillet::test::ReadFileBytes(fs::path(folder.toStdString()) / "HKEY_LOCAL_MACHINE.ini");
}

TEST(RecentItems, WhatWorkedGoesOnTopAndIsRemembered) {
    const quillet::test::TempDir dir("quillet-recent");
    const fs::path directory = dir / "phone.qlf";
    // The simulator gets a copy in the temporary folder, not the shared sample itself.
    fs::copy_file(QUILLET_SAMPLE_DIRECTORY, directory);
    quillet::test::PhoneSimProcess phone(QUILLET_PHONE_SIM, {"--directory", directory.string()});
    const QString address = QString::fromStdString(phone.Address());
    const auto file = [&](const char* name) { return QString::fromStdString(dir.File(name)); };
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());

    // Declared outside the block because both windows use it. Answers set on it later reach the
    // open window, and its errors add up over the whole test.
    AnsweringDialogs dialogs;
    {
        // The block destroys this window before the store is read and the second window opens on
        // the same folder.
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        form.show();
        QComboBox& addresses = *form.C_IPList;
        QComboBox& files = *form.C_File;

        addresses.setEditText(address);
        form.Button1->click();
        EXPECT_EQ(Items(addresses), QStringList{address});

        addresses.setEditText(QStringLiteral("127.0.0.1:1"));  // nothing answers there
        form.Button1->click();
        EXPECT_EQ(Items(addresses), QStringList{address}) << "a failed fetch adds nothing";

        // Without its password; the box keeps what was typed.
        const QString withPassword = QStringLiteral("admin:geheim@") + address;
        addresses.setEditText(withPassword);
        form.Button2->click();
        EXPECT_EQ(Items(addresses), (QStringList{QStringLiteral("admin@") + address, address}));
        EXPECT_EQ(addresses.currentText(), withPassword);
        addresses.setEditText(address);
        // The address is already second in the list. Working again moves it to the top and does
        // not add it twice.
        form.Button2->click();
        EXPECT_EQ(Items(addresses), (QStringList{address, QStringLiteral("admin@") + address}));

        for (const char* name : {"a.qlf", "b.qlf"}) {
            dialogs.saveAnswer = file(name);
            form.Button4->click();
        }
        EXPECT_EQ(Items(files), (QStringList{file("b.qlf"), file("a.qlf")}));
        // The save above created this file, so the load succeeds. Saving and loading feed the same
        // list: a.qlf moves from second place to first.
        dialogs.openAnswer = file("a.qlf");
        form.Button3->click();
        EXPECT_EQ(Items(files), (QStringList{file("a.qlf"), file("b.qlf")}));
        dialogs.openAnswer = file("missing.qlf");
        form.Button3->click();
        dialogs.saveAnswer = file("export.csv");
        form.Button4->click();
        EXPECT_EQ(Items(files), (QStringList{file("a.qlf"), file("b.qlf")}))
            << "a failed load and an export add nothing";
        // Counted since the start of the test: the failed fetch and the failed load together leave
        // one error here.
        EXPECT_EQ(dialogs.errors.size(), 1u);

        // Ten at most, the newest first.
        QStringList expected;
        for (int i = 1; i <= 11; ++i) {
            const QString name = file(("n" + std::to_string(i) + ".qlf").c_str());
            dialogs.saveAnswer = name;
            form.Button4->click();
            expected.prepend(name);
        }
        // With a.qlf and b.qlf, 13 different files have worked by now. n11 down to n2 stay; n1, a
        // and b drop off the end.
        EXPECT_EQ(Items(files), expected.mid(0, 10));
        form.close();
    }
    EXPECT_EQ(StoreText(store.path()).find("geheim"), std::string::npos);

    // Nothing is typed or clicked in this window, so its lists and texts can only come from the
    // store.
    TForm1 again(dialogs, quillet::SettingsComponent(store.path()));
    EXPECT_EQ(Items(*again.C_IPList), (QStringList{address, QStringLiteral("admin@") + address}));
    EXPECT_EQ(again.C_IPList->currentText(), address);
    EXPECT_EQ(Items(*again.C_File).size(), 10);
    EXPECT_EQ(again.C_File->currentText(), file("n11.qlf"));
}

}  // namespace
