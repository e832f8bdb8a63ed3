// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's folders lie on Windows, and the environment read whole: a profile folder
// whose name the ANSI code page cannot write ("Zoë Dvořák") still names the right folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/data_folder.hpp"
#include "core/phone_history.hpp"
#include "core/regular_file.hpp"
#include "core/win32_text.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

// Sets a variable of the process's environment for the test's life, then puts it back.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        wchar_t old[32768];
        const DWORD n = GetEnvironmentVariableW(name, old, 32768);
        if (n > 0 && n < 32768) old_ = std::wstring(old, n);
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

TEST(WindowsDataFolder, AProfileFolderOutsideTheCodePageArrivesWhole) {
    const test::TempDir dir;
    const fs::path local = dir.path() / L"Zo\u00EB Dvo\u0159\u00E1k" / L"AppData" / L"Local";
    fs::create_directories(local);
    const ScopedVariable variable(L"LOCALAPPDATA", local.wstring());
    const std::string expected = win32::Utf8FromWide(local.wstring());

    EXPECT_EQ(ProcessEnvironment("LOCALAPPDATA"), expected);
    EXPECT_EQ(HistoryRoot(), expected + "\\quillet\\history");
    // The folder named is the one on disk: a file written there is found by its wide name.
    fs::create_directories(local / L"quillet");
    WriteRegularFile(UserDataFolder() + "\\proef.txt", "x");
    EXPECT_TRUE(fs::exists(local / L"quillet" / L"proef.txt"));

    // The history keeps a version there and finds it again.
    const PhoneHistory history(HistoryRoot(), kDefaultHistoryKeep);
    PhonebookGrid grid;
    grid.SetCell(1, 1, "Zo\xEB");
    const std::string kept = history.Keep("10.0.0.5", grid, std::chrono::system_clock::now());
    EXPECT_EQ(kept.rfind(expected + "\\quillet\\history\\", 0), 0u) << kept;
    EXPECT_TRUE(fs::exists(local / L"quillet" / L"history" / L"10.0.0.5")) << kept;
    const std::vector<KeptVersion> versions = history.List("10.0.0.5");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].file, kept);
    EXPECT_EQ(versions[0].entries, 1);
}

TEST(WindowsDataFolder, FoldersFollowTheWindowsPlaces) {
    const auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> std::optional<std::string> {
            const auto found = vars.find(name);
            if (found == vars.end()) return std::nullopt;
            return found->second;
        };
    };
    const std::string local = "C:\\Users\\Zo\xC3\xAB\\AppData\\Local";
    EXPECT_EQ(UserDataFolder(env({{"LOCALAPPDATA", local}})), local + "\\quillet");
    EXPECT_EQ(UserCacheFolder(env({{"LOCALAPPDATA", local}})), local + "\\quillet\\cache");
    // Without the variable: the shell's Local AppData folder, never the current folder.
    const std::string known = UserCacheFolder(env({{"HOME", "C:\\h"}}));
    EXPECT_TRUE(known.size() > 16 && known.ends_with("\\quillet\\cache") && known[1] == ':')
        << known;
    // curl's order: HOME before USERPROFILE, ".netrc" before "_netrc".
    using Files = std::vector<std::string>;
    EXPECT_EQ(UserNetrcFiles(env({{"HOME", "C:\\h"}, {"USERPROFILE", "C:\\p"}})),
              (Files{"C:\\h\\.netrc", "C:\\h\\_netrc"}));
    EXPECT_EQ(UserNetrcFiles(env({{"HOME", ""}, {"USERPROFILE", "C:\\p"}})),
              (Files{"C:\\p\\.netrc", "C:\\p\\_netrc"}));
    EXPECT_EQ(UserNetrcFiles(env({})), Files{});
}

}  // namespace
}  // namespace quillet
