// SPDX-License-Identifier: GPL-3.0-or-later
// The window with its settings component: what a closed window leaves in the store comes back
// at the next start.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::testing::AnsweringDialogs;

// scripts/run.sh gives a first start the simulated telephone's address: the store it makes holds
// only that, and the rest starts as on any first run; a store that exists is left alone.
TEST(SettingsRestore, AFirstStartTakesTheAddressRunShGivesIt) {
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    const auto seed = [&store](const char* address) {
        const std::string command = std::string(QUILLET_FIRST_START_SCRIPT) + " '" +
                                    store.path().toStdString() + "' " + address;
        return std::system(command.c_str());
    };
    ASSERT_EQ(seed("127.0.0.1:8922"), 0);
    AnsweringDialogs dialogs;
    {
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        EXPECT_EQ(form.C_IPList->currentText(), QStringLiteral("127.0.0.1:8922"));
        EXPECT_EQ(form.pos(), QPoint(192, 117));
        EXPECT_EQ(form.size(), QSize(1305, 675));
        form.C_IPList->setEditText(QStringLiteral("10.0.0.5"));
    }
    ASSERT_EQ(seed("127.0.0.1:8922"), 0);
    TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
    EXPECT_EQ(form.C_IPList->currentText(), QStringLiteral("10.0.0.5"));
}

TEST(SettingsRestore, FirstRunDefaultsThenPlaceSizeAndBoxesComeBack) {
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    AnsweringDialogs dialogs;
    {
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        EXPECT_EQ(form.pos(), QPoint(192, 117));
        EXPECT_EQ(form.size(), QSize(1305, 675));
        ASSERT_NE(form.findChild<QObject*>(QStringLiteral("Quillet")), nullptr);

        form.C_IPList->setEditText(QStringLiteral("10.0.0.5:8080"));
        form.C_File->setEditText(QString::fromUtf8("/tmp/caf\u00e9.qlf"));
        form.move(300, 200);
        form.resize(900, 600);
    }
    EXPECT_FALSE(QDir(store.path()).entryList(QDir::Files).isEmpty());
    {
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        EXPECT_EQ(form.pos(), QPoint(300, 200));
        EXPECT_EQ(form.size(), QSize(900, 600));
        EXPECT_EQ(form.C_IPList->currentText(), QStringLiteral("10.0.0.5:8080"));
        EXPECT_EQ(form.C_File->currentText(), QString::fromUtf8("/tmp/caf\u00e9.qlf"));
        // FormCreate ran on the restored width.
        EXPECT_EQ(form.Grid->ColWidth(1), (900 - 84) / 2);
    }
}

// A password typed into the address never reaches the plain settings file; the rest of the
// address, the user included, comes back.
TEST(SettingsRestore, APasswordInTheAddressIsNotKept) {
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    AnsweringDialogs dialogs;
    {
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        form.C_IPList->addItem(QStringLiteral("http://op:listed-secret@10.0.0.6"));
        form.C_IPList->setEditText(QStringLiteral("admin:typed-secret@10.0.0.5:8080"));
    }
    QDirIterator files(store.path(), QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("secret")) << file.fileName().toStdString();
    }
    {
        TForm1 form(dialogs, quillet::SettingsComponent(store.path()));
        EXPECT_EQ(form.C_IPList->currentText(), QStringLiteral("admin@10.0.0.5:8080"));
        ASSERT_EQ(form.C_IPList->count(), 1);
        EXPECT_EQ(form.C_IPList->itemText(0), QStringLiteral("http://op@10.0.0.6"));
    }
}

}  // namespace
