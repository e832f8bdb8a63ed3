// SPDX-License-Identifier: GPL-3.0-or-later
// The window with its settings component: what a closed window leaves in the store comes back
// at the next start.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include "app/form1.hpp"
#include "app/form1_settings.hpp"
#include "gui/answering_dialogs.hpp"

namespace {

using quillet::testing::AnsweringDialogs;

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

}  // namespace
