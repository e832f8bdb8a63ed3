// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "settings/auto_registry.hpp"
#include "settings/reg_ini_file.hpp"
#include "settings_fixture.hpp"

namespace quillet {
namespace {

using settings_test::FormRun;
using settings_test::Start;
using settings_test::Stored;
using settings_test::StoredKeys;

// Runs the settings component through whole form runs in a temporary folder, then reads the INI
// files back to check what reached the disk. Each FormRun sits in its own block because leaving it
// destroys the form, which saves; checks after the block therefore see the finished files. The
// first tests cover the file type keys under the classes root, the last two the backup of the
// application key beside the executable.
const char* const kClasses = "HKEY_CLASSES_ROOT";

// A file that cannot be opened gives the same empty array as an empty file, so the backup test
// asserts that the file exists before it compares bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileTypesTest, NothingIsBoundWithoutExtensions) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path(), [](TAutoRegistry& reg) { reg.SetBindDescription("x"); });
    }
    EXPECT_FALSE(QFile::exists(settings_test::StorePath(dir.path(), kClasses)));
}

TEST(FileTypesTest, BindsEachExtensionAndRecordsTheTypesItTookOver) {
    QTemporaryDir dir;
    {
        // Seeds one extension owned by another type and one that is already Quillet's, so that
        // only txtfile may turn up in the history.
        TRegIniFile reg(TRegRoot::HKEY_CLASSES_ROOT, dir.path());
        reg.WriteString(".txt", "", "txtfile");
        reg.WriteString(".qlf", "", "Quillet");
    }
    const auto configure = [](TAutoRegistry& reg) {
        reg.SetBindExtensions("qlf;txt;");
        reg.SetBindDescription("Quillet File");
    };
    for (int i = 0; i < 2; ++i) {  // a second run finds its own name and records nothing more
        FormRun run = Start(dir.path(), configure);
    }
    const QString exe = QDir::toNativeSeparators(dir.path() + "/bin/quillet");
    // The list covers the whole store, so a stray key fails as well as a missing one. A value
    // written with an empty name is stored as Default.
    EXPECT_EQ(StoredKeys(dir.path(), "", kClasses),
              QStringList({".qlf/Default", ".txt/Default", "Quillet/Default",
                           "Quillet/DefaultIcon/Default", "Quillet/history/txtfile/Default",
                           "Quillet/shell/open/command/Default"}));
    EXPECT_EQ(Stored(dir.path(), "Quillet/Default", kClasses), "Quillet File");
    EXPECT_EQ(Stored(dir.path(), ".qlf/Default", kClasses), "Quillet");
    EXPECT_EQ(Stored(dir.path(), ".txt/Default", kClasses), "Quillet");
    // The history key is named after the displaced type and holds the extension: .txt pointed at
    // txtfile, so history/txtfile holds ".txt".
    EXPECT_EQ(Stored(dir.path(), "Quillet/history/txtfile/Default", kClasses), ".txt");
    EXPECT_EQ(Stored(dir.path(), "Quillet/DefaultIcon/Default", kClasses), exe + ",0");
    EXPECT_EQ(Stored(dir.path(), "Quillet/shell/open/command/Default", kClasses),
              "\"" + exe + "\" \"%1\"");
}

TEST(FileTypesTest, DdeConversationAddsTheDdeKeysAndEmptyEntriesAreSkipped) {
    QTemporaryDir dir;
    {
        FormRun run = Start(dir.path(), [](TAutoRegistry& reg) {
            reg.SetBindExtensions(";qlf;;");
            // Being a child of reg, the conversation is deleted with it. Its object name is what
            // the Topic key must hold.
            auto* conversation = new QObject(&reg);
            conversation->setObjectName("QuilletConv");
            reg.SetDDEServerConv(conversation);
        });
    }
    EXPECT_EQ(StoredKeys(dir.path(), "Quillet/shell/open", kClasses),
              QStringList({"command/Default", "ddeexec/Application/Default", "ddeexec/Default",
                           "ddeexec/Topic/Default"}));
    EXPECT_EQ(Stored(dir.path(), "Quillet/shell/open/ddeexec/Default", kClasses), "%1");
    EXPECT_EQ(Stored(dir.path(), "Quillet/shell/open/ddeexec/Application/Default", kClasses),
              "Quillet");
    EXPECT_EQ(Stored(dir.path(), "Quillet/shell/open/ddeexec/Topic/Default", kClasses),
              "QuilletConv");
    EXPECT_EQ(StoredKeys(dir.path(), "", kClasses).filter(QRegularExpression("^\\.")),
              QStringList({".qlf/Default"}));
}

TEST(FileTypesTest, BackupHoldsTheApplicationKeyAndIsNeverOverwritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("bin"));
    const QString backup = dir.filePath("bin/Quillet.reg");
    std::vector<std::string> events;
    const auto configure = [&](TAutoRegistry& reg) {
        reg.SetAutoRegistryBackup(true);
        reg.SetOnLoadRegistry([&](QObject*) { events.push_back("load"); });
        reg.SetOnSaveRegistry([&](QObject*) { events.push_back("save"); });
    };
    {
        FormRun run = Start(dir.path(), configure);
        run.form->ipList->setEditText("10.0.0.7");
    }
    // Checked before the second run, which appends its own events to the same vector.
    EXPECT_EQ(events, (std::vector<std::string>{"load", "save", "load"}));
    ASSERT_TRUE(QFile::exists(backup));
    {
        QSettings copy(backup, QSettings::IniFormat);
        EXPECT_EQ(copy.value("Form1/C_IPList").toString(), "-1|10.0.0.7");
        // The form's constructor resizes to 400, so 1305 shows that the default width from Start
        // was applied and then saved.
        EXPECT_EQ(copy.value("Form1/%Width").toString(), "1305");
    }

    const QByteArray before = ReadAll(backup);
    {
        FormRun run = Start(dir.path(), configure);
        run.form->ipList->setEditText("10.0.0.8");
    }
    EXPECT_EQ(ReadAll(backup), before);
    EXPECT_EQ(Stored(dir.path(), "SOFTWARE/Quillet/Form1/C_IPList"), "-1|10.0.0.8");
    // Hidden entries are listed too, so a leftover temporary file would fail the test.
    EXPECT_EQ(
        QDir(dir.filePath("bin")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"Quillet.reg"}));
}

TEST(FileTypesTest, NoBackupWhenSwitchedOff) {
    QTemporaryDir dir;
    // With the folder in place, a missing folder cannot be the reason why no backup appears.
    ASSERT_TRUE(QDir(dir.path()).mkdir("bin"));
    { FormRun run = Start(dir.path()); }
    EXPECT_FALSE(QFile::exists(dir.filePath("bin/Quillet.reg")));
}

}  // namespace
}  // namespace quillet
