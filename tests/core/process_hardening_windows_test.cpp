// SPDX-License-Identifier: GPL-3.0-or-later
// The library search at start: a DLL in the current folder is never loaded by its name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "core/process_hardening.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

// A DLL of the program's folder (the MinGW thread library) copied under a new name into a
// folder that is made the current one; loaded by that name, it can only come from there.
TEST(LibrarySearch, ADllInTheCurrentFolderIsNotLoaded) {
    const test::TempDir dir;
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    fs::copy_file(fs::path(program).parent_path() / L"libwinpthread-1.dll",
                  dir.path() / L"quillet-probe.dll");
    // In processes of their own (the death tests'), so that the search of this one stays.
    const auto loadFromCurrentFolder = [&](bool restricted) {
        fs::current_path(dir.path());
        if (restricted) RestrictLibrarySearch();
        std::exit(LoadLibraryW(L"quillet-probe.dll") != nullptr ? 0 : 1);
    };
    // The probe itself works: without the restriction the current folder is searched.
    EXPECT_EXIT(loadFromCurrentFolder(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(loadFromCurrentFolder(true), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace quillet
