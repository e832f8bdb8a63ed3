// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/reg_ini_file.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/settings_store.hpp"

namespace quillet {
namespace {

// Exercises TRegIniFile on INI files in temporary folders: one file per root, names matched
// without case, defaults for values that cannot be read, a user store backed by a fallback, and
// the copying of a key to a new file. Most tests write inside a block, so that the object is gone
// before the file is read again through a new TRegIniFile, a plain QSettings or ReadAll. Sections
// are taken relative to the key opened last, or from the root when no OpenKey came before.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
// goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(RegIniFileTest, KeepsEachRootInItsOwnFile) {
    QTemporaryDir dir;
    {
        TRegIniFile machine(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        machine.OpenKey("SOFTWARE\\Quillet", true);
        machine.WriteString("Form1", "%Left", "5");
        TRegIniFile classes(TRegRoot::HKEY_CLASSES_ROOT, dir.path());
        // No key has been opened here, so .qlf lies directly under the root.
        classes.WriteString(".qlf", "", "Quillet");
        EXPECT_TRUE(machine.Flush());
        EXPECT_TRUE(classes.Flush());
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("HKEY_LOCAL_MACHINE.ini")));
    EXPECT_TRUE(QFile::exists(dir.filePath("HKEY_CLASSES_ROOT.ini")));
    TRegIniFile classes(TRegRoot::HKEY_CLASSES_ROOT, dir.path());
    EXPECT_EQ(classes.ReadString(".qlf", "", "?"), "Quillet");
    // Asks the classes root for the path that was written under the machine root; getting the
    // default proves that the two do not mix.
    EXPECT_EQ(classes.ReadString("SOFTWARE\\Quillet\\Form1", "%Left", "?"), "?");
}

// The Windows store: the user's key, with the machine's key read while the user has nothing.
TEST(RegIniFileTest, AnEmptyUserKeyIsReadFromTheFallbackWhichIsNeverWritten) {
    QTemporaryDir user;
    QTemporaryDir machine;
    // Each call builds a new pair, the user's store first and the fallback second, so a later open
    // depends on what is on disk.
    const auto open = [&] {
        return TRegIniFile(
            SettingsStore{OpenIniStore(TRegRoot::HKEY_LOCAL_MACHINE, user.path()),
                          OpenIniStore(TRegRoot::HKEY_LOCAL_MACHINE, machine.path())});
    };
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, machine.path());
        // The full path is opened here, so the empty section in the next call means Form1 itself.
        reg.OpenKey("SOFTWARE\\Quillet\\Form1", true);
        reg.WriteString("", "%Left", "7");
    }
    // Taken after the block has closed the writer, as the reference for the comparison at the end.
    const QByteArray machineBytes = ReadAll(machine.filePath("HKEY_LOCAL_MACHINE.ini"));
    {
        TRegIniFile reg = open();
        EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Other", false));
        ASSERT_TRUE(reg.OpenKey("software\\quillet\\form1", false));
        EXPECT_EQ(reg.ReadString("", "%Left", "?"), "7");
        // The fallback works for a whole key, not value by value: %Left reads "7" before this
        // write and "?" after it, although the machine's file still holds 7.
        reg.WriteString("", "%Top", "9");
        EXPECT_TRUE(reg.Flush());
        // Written once, the user's key is the one read.
        EXPECT_EQ(reg.ReadString("", "%Left", "?"), "?");
        EXPECT_EQ(reg.ReadString("", "%Top", "?"), "9");
    }
    {
        TRegIniFile reg = open();
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Quillet\\Form1", false));
        // A new object gives the same answer, so the choice follows from the stored keys and not
        // from the object that wrote them.
        EXPECT_EQ(reg.ReadString("", "%Left", "?"), "?");
    }
    EXPECT_EQ(ReadAll(machine.filePath("HKEY_LOCAL_MACHINE.ini")), machineBytes);
}

TEST(RegIniFileTest, NamesAreComparedWithoutCase) {
    QTemporaryDir dir;
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        reg.WriteString("Form1", "C_IPList", "-1|a");
    }
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("software\\QUILLET", true);
        EXPECT_EQ(reg.ReadString("FORM1", "c_iplist", "?"), "-1|a");
        reg.WriteString("form1", "C_IPLIST", "-1|b");  // overwrites under the stored names
        // A new name keeps the spelling of this call but goes under the stored Form1, not under a
        // second form1.
        reg.WriteString("form1", "C_File", "-1|c");
    }
    QSettings raw(dir.filePath("HKEY_LOCAL_MACHINE.ini"), QSettings::IniFormat);
    QStringList keys = raw.allKeys();
    keys.sort();
    // A value stored under a second spelling, such as form1/C_IPLIST, would show up here as a
    // third key.
    EXPECT_EQ(keys,
              QStringList({"SOFTWARE/Quillet/Form1/C_File", "SOFTWARE/Quillet/Form1/C_IPList"}));
    EXPECT_EQ(raw.value("SOFTWARE/Quillet/Form1/C_IPList").toString(), "-1|b");
}

TEST(RegIniFileTest, ValuesRoundTripAsStrings) {
    QTemporaryDir dir;
    // Values that an INI file could easily change: an empty one, commas that could make a list,
    // line ends, a leading @ that QSettings uses for typed values, quotes and outer spaces. The
    // bytes e9 80 are an unfinished UTF-8 sequence, so they survive only if they are not decoded
    // as text and replaced.
    const std::string values[] = {"",         "-1|a|b", "a, b,c",     "x\r\ny\r\n",
                                  "\xe9\x80", "@odd",   "\"quoted\"", "  padded  "};
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        for (size_t i = 0; i < std::size(values); ++i) {
            reg.WriteString("Form1", "v" + std::to_string(i), values[i]);
        }
        reg.WriteInteger("Form1", "%Left", -5);
    }
    TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
    reg.OpenKey("SOFTWARE\\Quillet", true);
    for (size_t i = 0; i < std::size(values); ++i) {
        // The default "?" is not among the values, so a lost value differs even from the stored
        // empty string.
        EXPECT_EQ(reg.ReadString("Form1", "v" + std::to_string(i), "?"), values[i]) << i;
    }
    // An integer is kept as decimal text, so both ways of reading must agree on it.
    EXPECT_EQ(reg.ReadString("Form1", "%Left", "?"), "-5");
    EXPECT_EQ(reg.ReadInteger("Form1", "%Left", 0), -5);
}

TEST(RegIniFileTest, ReadsGiveTheirDefaultWhenMissingOrUnreadable) {
    QTemporaryDir dir;
    // Written as raw INI text: the backslash separates groups and %25 is an escaped percent sign,
    // so the first entry is SOFTWARE/Quillet/Form1/%Left.
    WriteAll(dir.filePath("HKEY_LOCAL_MACHINE.ini"),
             "[SOFTWARE]\n"
             "Quillet\\Form1\\%25Left=  $1F\n"
             "Quillet\\Form1\\%25Top=abc\n"
             "Quillet\\Form1\\%25Width=\n"
             "Quillet\\Form1\\List=a, b\n"
             "Quillet\\Form1\\Bytes=@ByteArray(xyz)\n");
    TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
    EXPECT_TRUE(reg.OpenKey("SOFTWARE\\Quillet", false));
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Other", false));
    // Opens the key again after the failed attempt, so the sections below start from Quillet for
    // certain.
    reg.OpenKey("SOFTWARE\\Quillet", true);
    // The dollar sign marks hexadecimal: $1F is 16 + 15 = 31.
    EXPECT_EQ(reg.ReadInteger("Form1", "%Left", 0), 31);
    // Text that is no number, an empty value, a missing name and a missing section each give the
    // caller's default; the defaults differ, so none can stand in for another.
    EXPECT_EQ(reg.ReadInteger("Form1", "%Top", 117), 117);
    EXPECT_EQ(reg.ReadInteger("Form1", "%Width", 1305), 1305);
    EXPECT_EQ(reg.ReadInteger("Form1", "%Height", 675), 675);
    EXPECT_EQ(reg.ReadInteger("Form2", "%Left", 7), 7);
    EXPECT_EQ(reg.ReadString("Form1", "List", "?"), "?");  // not a string value
    // QSettings turns this entry into a byte array, which is not taken for a string either.
    EXPECT_EQ(reg.ReadString("Form1", "Bytes", "?"), "?");
}

TEST(RegIniFileTest, DamagedOrUnreadableStoreReadsAsEmpty) {
    QTemporaryDir dir;
    // The %Left line is well formed, yet the test expects 192 and not 5: damage elsewhere makes
    // the whole store read as empty.
    WriteAll(dir.filePath("HKEY_LOCAL_MACHINE.ini"),
             "[SOFTWARE]\nQuillet\\Form1\\%25Left=5\n[broken\n\x01\xff\xfe=\n");
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        EXPECT_EQ(reg.ReadInteger("Form1", "%Left", 192), 192);
    }

    ASSERT_TRUE(QDir(dir.path()).mkdir("HKEY_CLASSES_ROOT.ini"));  // a folder, not a file
    TRegIniFile reg(TRegRoot::HKEY_CLASSES_ROOT, dir.path());
    EXPECT_EQ(reg.ReadString(".qlf", "", "none"), "none");
    // The write itself reports nothing; the failure comes out at Flush.
    reg.WriteString(".qlf", "", "Quillet");
    EXPECT_FALSE(reg.Flush());
}

TEST(RegIniFileTest, StoreThatCannotBeCreatedFailsQuietly) {
    QTemporaryDir dir;
    // A plain file stands where a parent folder is needed, so the store cannot be created whatever
    // rights the test runs with.
    WriteAll(dir.filePath("plain-file"), "x");
    const QString folder = dir.filePath("plain-file/settings");
    TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, folder);
    reg.OpenKey("SOFTWARE\\Quillet", true);
    EXPECT_EQ(reg.ReadString("Form1", "C_File", "keep"), "keep");
    reg.WriteInteger("Form1", "%Left", 1);
    EXPECT_FALSE(reg.Flush());
}

TEST(RegIniFileTest, SaveKeyCopiesTheKeyIntoANewFileOnly) {
    QTemporaryDir dir;
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        reg.OpenKey("SOFTWARE\\Quillet", true);
        reg.WriteString("Form1", "%Left", "192");
        reg.WriteString("Form1\\Sub", "Name", "x|y");
        reg.OpenKey("SOFTWARE\\Other", true);
        // The same section and name under another key, so that a copy reaching beyond Quillet
        // could be noticed.
        reg.WriteString("Form1", "%Left", "1");
    }
    const QString target = dir.filePath("Quillet.reg");
    {
        TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
        EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Missing", false));
        // After the failed OpenKey there is no key to copy, so SaveKey must return false and leave
        // no file.
        EXPECT_FALSE(reg.SaveKey(dir.filePath("Missing.reg")));
        ASSERT_TRUE(reg.OpenKey("software\\quillet", false));
        EXPECT_TRUE(reg.SaveKey(target));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("Missing.reg")));
    {
        QSettings copy(target, QSettings::IniFormat);
        QStringList keys = copy.allKeys();
        keys.sort();
        // Names in the copy start below the opened key: SOFTWARE/Quillet is gone and the nested
        // Sub is included.
        EXPECT_EQ(keys, QStringList({"Form1/%Left", "Form1/Sub/Name"}));
        EXPECT_EQ(copy.value("Form1/Sub/Name").toString(), "x|y");
    }

    const QByteArray before = ReadAll(target);
    TRegIniFile reg(TRegRoot::HKEY_LOCAL_MACHINE, dir.path());
    reg.OpenKey("SOFTWARE\\Quillet", true);
    // Makes the store differ from the copy, 999 against 192, so that an overwrite would change the
    // target's bytes.
    reg.WriteString("Form1", "%Left", "999");
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Quillet", false));
    EXPECT_FALSE(reg.SaveKey(target));
    EXPECT_EQ(ReadAll(target), before);
    // Nothing of the attempt is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"HKEY_LOCAL_MACHINE.ini", "Quillet.reg"}));
}

}  // namespace
}  // namespace quillet
