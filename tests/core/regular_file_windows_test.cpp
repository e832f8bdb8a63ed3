// SPDX-License-Identifier: GPL-3.0-or-later
// Files on Windows: UTF-8 names reach the system as UTF-16, a save swaps a new file in, and the
// error texts keep their form with Windows' own message as the cause.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/file_calls_windows.hpp"
#include "core/phonebook_file.hpp"
#include "core/regular_file.hpp"
#include "core/win32_text.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The folder's path in UTF-8, with the separator Windows shows.
std::string Utf8Path(const fs::path& path) { return win32::Utf8FromWide(path.wstring()); }

// An empty result means that the action did not throw. Only FileError is caught; an exception of
// another type goes on to GoogleTest and fails the test there.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

TEST(WindowsFiles, ANameOutsideTheCodePageSavesAndLoads) {
    const TempDir dir;
    // "Telefoonlijst Zoë Dvořák.qlf": "ř" is in no Western code page, so only the wide
    // call finds this file.
    const std::string name =
        Utf8Path(dir.path()) + "\\Telefoonlijst Zo\xC3\xAB Dvo\xC5\x99\xC3\xA1k.qlf";
    PhonebookGrid grid;
    // Cells hold single bytes (0xEB for "ë"), while the file name above is UTF-8 (0xC3 0xAB). The
    // round trip checks that the cell bytes come back unchanged, whatever is done to the name.
    grid.SetCell(1, 1, "Zo\xEB");
    grid.SetCell(2, 1, "0201234567");
    SavePhonebookFile(grid, name);
    // Looks the file up by its UTF-16 name, apart from the code under test. Save and load could
    // share the same wrong conversion and still find each other's file.
    EXPECT_TRUE(fs::exists(dir.path() / L"Telefoonlijst Zo\u00EB Dvo\u0159\u00E1k.qlf"));

    PhonebookGrid loaded;
    LoadPhonebookFile(loaded, name);
    EXPECT_EQ(loaded.Cell(1, 1), "Zo\xEB");
    EXPECT_EQ(loaded.Cell(2, 1), "0201234567");
}

TEST(WindowsFiles, ASaveReplacesTheFileAndLeavesNothingElse) {
    const TempDir dir;
    const std::string name = Utf8Path(dir.path() / "lijst.qlf");
    test::WriteFileBytes(dir.path() / "lijst.qlf", "old content\r\n");
    WriteRegularFile(name, "new content\r\n");
    EXPECT_EQ(ReadRegularFile(name), "new content\r\n");
    // The folder must hold this one entry, so neither the new file's temporary name nor a backup
    // of the old one may remain.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"lijst.qlf"});
}

TEST(WindowsFiles, AHardLinkedFileIsRewrittenInPlace) {
    const TempDir dir;
    const fs::path file = dir.path() / "lijst.qlf";
    test::WriteFileBytes(file, "old\r\n");
    // CreateHardLinkW takes the new name first and the existing file second.
    ASSERT_TRUE(CreateHardLinkW((dir.path() / "link.qlf").c_str(), file.c_str(), nullptr));
    WriteRegularFile(Utf8Path(file), "new\r\n");
    // Read through the other name: had the save swapped in a new file, link.qlf would still hold
    // "old".
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "link.qlf"), "new\r\n");
}

TEST(WindowsFiles, ErrorsNameTheFullPathAndTheSystemsCause) {
    const TempDir dir;
    const std::string folder = Utf8Path(dir.path());
    const fs::path readOnly = dir.path() / "alleen-lezen.qlf";
    test::WriteFileBytes(readOnly, "kept\r\n");
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));

    struct Case {
        const char* what;
        std::function<void()> action;
        std::string error;
    };
    // The causes from Windows are asked for through SystemMessage, because their wording depends
    // on the system's language; "Is a directory" and "Not a regular file" are fixed texts. The
    // lambdas refer to folder and readOnly, which live as long as the table.
    const Case cases[] = {
        {"missing file", [&] { ReadRegularFile(folder + "\\ontbreekt.qlf"); },
         "Cannot open file \"" + folder + "\\ontbreekt.qlf\". " +
             win32::SystemMessage(ERROR_FILE_NOT_FOUND)},
        {"missing folder", [&] { WriteRegularFile(folder + "\\geen\\lijst.qlf", "x"); },
         "Cannot create file \"" + folder + "\\geen\\lijst.qlf\". " +
             win32::SystemMessage(ERROR_PATH_NOT_FOUND)},
        {"read-only file", [&] { WriteRegularFile(Utf8Path(readOnly), "x"); },
         "Cannot create file \"" + Utf8Path(readOnly) + "\". " +
             win32::SystemMessage(ERROR_ACCESS_DENIED)},
        {"folder read", [&] { ReadRegularFile(folder); },
         "Cannot open file \"" + folder + "\". Is a directory"},
        {"folder written", [&] { WriteRegularFile(folder, "x"); },
         "Cannot create file \"" + folder + "\". Is a directory"},
        {"device", [&] { ReadRegularFile("NUL"); },
         "Cannot open file \"\\\\.\\NUL\". Not a regular file"},
        {"relative name, made absolute", [&] { ReadRegularFile(".\\ontbreekt-hier.qlf"); },
         "Cannot open file \"" + Utf8Path(fs::current_path() / "ontbreekt-hier.qlf") + "\". " +
             win32::SystemMessage(ERROR_FILE_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.action), c.error) << c.what;
    }
    // The refused write must not have emptied or shortened the file before it failed.
    EXPECT_EQ(test::ReadFileBytes(readOnly), "kept\r\n");
    // Windows refuses to delete a file with the read-only attribute, so it comes off before the
    // temporary folder goes out of scope.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The swap's calls failing as a busy folder makes them fail: ReplaceFileW that gets as far as
// moving the old file to the backup name (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) or fails before
// touching anything, and MoveFileExW that refuses the new file or every move.
class FailingSwap : public FileCalls {
public:
    enum class ReplaceFails { MovingTheOldAway, TouchingNothing };
    enum class MoveRefuses { TheNewFile, All };
    FailingSwap(ReplaceFails replace, MoveRefuses move) : replace_(replace), move_(move) {}

    // Reports failure on every path; what differs is the state left on disk and the error code.
    // The unnamed parameter is the new file, which stays where it is.
    BOOL Replace(const wchar_t* target, const wchar_t*, const wchar_t* backup) override {
        if (replace_ == ReplaceFails::MovingTheOldAway) {
            // A real move, so the target name is truly free afterwards and the old text exists
            // only under the backup name. If this move fails, its own error code stands.
            if (!MoveFileExW(target, backup, MOVEFILE_REPLACE_EXISTING)) return FALSE;
            // Set after the move, since that call may change the last error itself.
            SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
        } else {
            SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
        }
        return FALSE;
    }
    BOOL Move(const wchar_t* from, const wchar_t* to) override {
        // The new file is told apart by its ".tmp" ending, so TheNewFile mode depends on the
        // temporary name WriteRegularFile picks. A move from another name, such as the backup
        // going back, is really carried out.
        if (move_ == MoveRefuses::All || std::wstring_view(from).ends_with(L".tmp")) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        return FileCalls::Move(from, to);
    }

private:
    ReplaceFails replace_;
    MoveRefuses move_;
};

TEST(WindowsFiles, AFailedSwapNeverLosesBothContents) {
    using R = FailingSwap::ReplaceFails;
    using M = FailingSwap::MoveRefuses;
    struct Case {
        const char* what;
        R replace;
        M move;
        bool fails;
    };
    const Case cases[] = {
        // The old file is moved back and then rewritten in place, as in a refusing folder.
        {"old file moved away, new refused", R::MovingTheOldAway, M::TheNewFile, false},
        {"nothing touched, new refused", R::TouchingNothing, M::TheNewFile, false},
        // Nothing can be put back: both contents stay, each under a name the error gives.
        {"old file moved away, every move refused", R::MovingTheOldAway, M::All, true},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that files left by a failed swap do not count in the
        // next one.
        const TempDir dir;
        const fs::path file = dir.path() / "lijst.qlf";
        test::WriteFileBytes(file, "old\r\n");
        FailingSwap calls(c.replace, c.move);
        const std::string error =
            ErrorOf([&] { WriteRegularFile(Utf8Path(file), "new\r\n", calls); });
        std::vector<std::string> contents;
        for (const std::string& entry : dir.Entries()) {
            // Files are collected by content, because after a failure the test does not know under
            // which names the two texts were left.
            contents.push_back(test::ReadFileBytes(dir.path() / entry));
            if (c.fails) {
                // Every name left in the folder must be in the message; it is the user's only
                // pointer to where the old and new texts are.
                EXPECT_NE(error.find(entry), std::string::npos) << c.what << ": " << error;
            }
        }
        // Entries come by name, which says nothing about which text is which; sorting puts "new"
        // before "old" for the comparison.
        std::sort(contents.begin(), contents.end());
        if (c.fails) {
            EXPECT_EQ(contents, (std::vector<std::string>{"new\r\n", "old\r\n"})) << c.what;
            // rfind from position 0 can match only at the start, so this tests the beginning of
            // the message and leaves the rest free for the names.
            EXPECT_EQ(error.rfind("Cannot create file \"" + Utf8Path(file) + "\". ", 0), 0u)
                << c.what << ": " << error;
        } else {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"lijst.qlf"}) << c.what;
            EXPECT_EQ(test::ReadFileBytes(file), "new\r\n") << c.what;
        }
    }
}

TEST(WindowsFiles, ACauseIsTheSystemsSentenceWithoutItsFullStop) {
    const std::string cause = win32::SystemMessage(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(cause.empty());
    EXPECT_NE(cause.back(), '.');
    EXPECT_EQ(cause.find('\n'), std::string::npos);
    // Windows has no message for this code, so the text must fall back to one that starts with
    // "error " rather than be empty.
    EXPECT_EQ(win32::SystemMessage(0xDEADBEEF).rfind("error ", 0), 0u);
}

}  // namespace
}  // namespace quillet
