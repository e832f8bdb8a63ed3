// SPDX-License-Identifier: GPL-3.0-or-later
// The telephones' history: folder names, keeping versions, listing and loading them.
#include "core/phone_history.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "core/phonebook_file.hpp"
#include "core/regular_file.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using std::chrono::sys_days;

TEST(HistoryFolderNameTest, IsTheNormalizedAddressSafeForEveryFileSystem) {
    const std::map<std::string, std::string> cases = {
        {"10.0.0.5", "10.0.0.5"},
        {" 10.0.0.5 ", "10.0.0.5"},
        {"10.0.0.5:80", "10.0.0.5"},
        {"http://Admin:Geheim@Phone.LAN:80/", "phone.lan"},
        {"HTTPS://phone.lan:443", "phone.lan"},
        {"admin@10.0.0.5/", "10.0.0.5"},
        {"10.0.0.5:8080", "10.0.0.5_8080"},
        {"[fe80::1]:8080", "_fe80__1__8080"},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"con", "_con"},
        {"NUL.example", "_nul.example"},
        {"LPT1:80", "_lpt1"},
        {"lpt1:8080", "lpt1_8080"},
        {"console", "console"},
        {"phone.", "phone._"},
        {"", "_"},
        {"..", ".._"},
    };
    for (const auto& [address, name] : cases) {
        EXPECT_EQ(HistoryFolderName(address), name) << address;
    }
}

TEST(HistoryKeepCountTest, TakesAPositiveNumberElseTheDefault) {
    const std::map<std::optional<std::string>, int> cases = {
        {std::nullopt, 50}, {"", 50},   {"3", 3},           {"1", 1},       {"0", 50},
        {"-2", 50},         {"5x", 50}, {"100000", 100000}, {"100001", 50},
    };
    for (const auto& [text, keep] : cases) EXPECT_EQ(HistoryKeepCount(text), keep) << *text;
}

class PhoneHistoryTest : public ::testing::Test {
protected:
    static PhonebookGrid Directory(const std::string& firstName) {
        PhonebookGrid grid;
        grid.InitLayout();
        grid.SetCell(PhonebookGrid::kEntryColumn, 1, "1");
        grid.SetCell(PhonebookGrid::kNameColumn, 1, firstName);
        grid.SetCell(PhonebookGrid::kNumberColumn, 1, "201");
        return grid;
    }

    // Noon on 14 December 2026, plus seconds.
    static std::chrono::system_clock::time_point At(int seconds) {
        return sys_days{std::chrono::year{2026} / 12 / 14} + std::chrono::hours(12) +
               std::chrono::seconds(seconds);
    }

    // A file's name under the history folder, with the system's separators.
    std::string In(const std::string& relative) const {
        return (fs::path(root_) / fs::path(relative).make_preferred()).string();
    }

    test::TempDir tmp_{"quillet-history"};
    const std::string root_ = tmp_.File("history");
};

TEST_F(PhoneHistoryTest, KeepsEachChangeOnceNewestFirst) {
    const PhoneHistory history(root_, 50);
    const std::string first = history.Keep("10.0.0.5", Directory("Jan"), At(0));
    EXPECT_EQ(first, In("10.0.0.5/000001_2026-12-14T12-00-00.000Z.qlf"));
    // The same directory again is not kept twice: the newest file holds it.
    EXPECT_EQ(history.Keep("http://10.0.0.5:80/", Directory("Jan"), At(1)), first);
    const std::string second = history.Keep("10.0.0.5", Directory("Piet"), At(2));
    EXPECT_NE(second, first);

    const std::vector<KeptVersion> versions = history.List("10.0.0.5");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].number, 1);
    EXPECT_EQ(versions[0].file, second);
    EXPECT_EQ(versions[0].time, "2026-12-14 12:00:02 UTC");
    EXPECT_EQ(versions[0].entries, 1);
    EXPECT_EQ(versions[1].file, first);

    PhonebookGrid loaded;
    loaded.InitLayout();
    EXPECT_EQ(history.Load("10.0.0.5", 2, loaded).file, first);
    EXPECT_EQ(loaded.Cell(PhonebookGrid::kNameColumn, 1), "Jan");
    EXPECT_THROW(history.Load("10.0.0.5", 3, loaded), FileError);
    EXPECT_TRUE(history.List("10.0.0.6").empty());
}

TEST_F(PhoneHistoryTest, AChangeBackIsKeptAgain) {
    const PhoneHistory history(root_, 50);
    history.Keep("10.0.0.5", Directory("Jan"), At(0));
    history.Keep("10.0.0.5", Directory("Piet"), At(1));
    history.Keep("10.0.0.5", Directory("Jan"), At(2));
    EXPECT_EQ(history.List("10.0.0.5").size(), 3u);
}

TEST_F(PhoneHistoryTest, TwoWritesInOneMillisecondKeepBoth) {
    const PhoneHistory history(root_, 50);
    const std::string a = history.Keep("10.0.0.5", Directory("Jan"), At(0));
    const std::string b = history.Keep("10.0.0.5", Directory("Piet"), At(0));
    EXPECT_EQ(b, In("10.0.0.5/000002_2026-12-14T12-00-00.000Z.qlf"));
    EXPECT_EQ(history.List("10.0.0.5")[0].file, b);
    EXPECT_NE(a, b);
}

TEST_F(PhoneHistoryTest, KeepsOnlyTheNewestOnesAndOtherFilesAlone) {
    const PhoneHistory history(root_, 3);
    for (int i = 0; i < 5; ++i) {
        history.Keep("10.0.0.5", Directory("Name " + std::to_string(i)), At(i));
    }
    fs::create_directories(root_ + "/10.0.0.5");
    test::WriteFileBytes(root_ + "/10.0.0.5/notes.txt", "mine");
    history.Keep("10.0.0.5", Directory("Name 5"), At(5));

    const std::vector<KeptVersion> versions = history.List("10.0.0.5");
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[0].time, "2026-12-14 12:00:05 UTC");
    EXPECT_EQ(versions[2].time, "2026-12-14 12:00:03 UTC");
    EXPECT_TRUE(fs::exists(root_ + "/10.0.0.5/notes.txt"));
}

// A clock correction, or a home folder shared by machines whose clocks differ: the copy just
// made is the newest whatever its time, and pruning never takes it.
TEST_F(PhoneHistoryTest, AClockThatStepsBackKeepsTheCopyJustMadeAsTheNewest) {
    const PhoneHistory history(root_, 2);
    history.Keep("10.0.0.5", Directory("Jan"), At(100));
    history.Keep("10.0.0.5", Directory("Piet"), At(200));
    const std::string made = history.Keep("10.0.0.5", Directory("Kees"), At(-3600));
    ASSERT_TRUE(fs::exists(made));
    EXPECT_EQ(made, In("10.0.0.5/000003_2026-12-14T11-00-00.000Z.qlf"));

    const std::vector<KeptVersion> versions = history.List("10.0.0.5");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].file, made);
    EXPECT_EQ(versions[0].time, "2026-12-14 11:00:00 UTC");
    EXPECT_EQ(versions[1].time, "2026-12-14 12:03:20 UTC");
    PhonebookGrid loaded;
    loaded.InitLayout();
    history.Load("10.0.0.5", 1, loaded);
    EXPECT_EQ(loaded.Cell(PhonebookGrid::kNameColumn, 1), "Kees");
    // The same directory once more is found in the newest copy, not kept again.
    EXPECT_EQ(history.Keep("10.0.0.5", Directory("Kees"), At(-7200)), made);
}

// Versions kept before the sequence numbers are read in their time order, older than any new one.
TEST_F(PhoneHistoryTest, VersionsWithoutASequenceNumberComeAfterTheNumberedOnes) {
    fs::create_directories(root_ + "/10.0.0.5");
    SavePhonebookFile(Directory("Oud"), In("10.0.0.5/2026-12-14T13-00-00.000Z.qlf"));
    SavePhonebookFile(Directory("Ouder"), In("10.0.0.5/2026-12-14T12-00-00.000Z.qlf"));
    test::WriteFileBytes(root_ + "/10.0.0.5/x_2026-12-14T12-00-00.000Z.qlf", "not a version");
    const PhoneHistory history(root_, 3);
    EXPECT_EQ(history.List("10.0.0.5").size(), 2u);
    const std::string made = history.Keep("10.0.0.5", Directory("Nieuw"), At(0));
    EXPECT_EQ(made, In("10.0.0.5/000001_2026-12-14T12-00-00.000Z.qlf"));
    history.Keep("10.0.0.5", Directory("Nieuwer"), At(1));

    const std::vector<KeptVersion> versions = history.List("10.0.0.5");
    ASSERT_EQ(versions.size(), 3u);  // the oldest of the old ones went
    const std::vector<std::string> names = {"Nieuwer", "Nieuw", "Oud"};
    // The number in the file name stays with the version; a name without one reads as 0.
    const std::vector<long long> sequences = {2, 1, 0};
    for (size_t i = 0; i < names.size(); ++i) {
        PhonebookGrid loaded;
        loaded.InitLayout();
        const KeptVersion version = history.Load("10.0.0.5", static_cast<int>(i) + 1, loaded);
        EXPECT_EQ(version.number, int(i) + 1);
        EXPECT_EQ(version.sequence, sequences[i]) << i;
        EXPECT_EQ(versions[i].sequence, sequences[i]) << i;
        EXPECT_EQ(loaded.Cell(PhonebookGrid::kNameColumn, 1), names[i]) << i;
    }
    EXPECT_TRUE(fs::exists(root_ + "/10.0.0.5/x_2026-12-14T12-00-00.000Z.qlf"));
}

TEST_F(PhoneHistoryTest, AFolderThatCannotBeMadeKeepsNothingAndSaysWhy) {
    // A file where the history folder should be: no permission bits stop root, this does.
    test::WriteFileBytes(root_, "not a folder");
    const PhoneHistory history(root_, 50);
    try {
        history.Keep("10.0.0.5", Directory("Jan"), At(0));
        FAIL() << "kept in a file";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create folder \"" + In("10.0.0.5") + "\"", 0),
                  0u)
            << e.what();
    }
    EXPECT_THROW(PhoneHistory("", 50).Keep("10.0.0.5", Directory("Jan"), At(0)), FileError);
}

}  // namespace
}  // namespace quillet
