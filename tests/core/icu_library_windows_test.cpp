// SPDX-License-Identifier: GPL-3.0-or-later
// ICU on Windows: opened from the program's folder on first need, never at start, and kept
// loaded once opened.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "core/icu_library.hpp"

namespace quillet {
namespace {

bool IcuIsLoaded() { return GetModuleHandleW(L"icuuc" U_ICU_VERSION_SHORT ".dll") != nullptr; }

TEST(IcuLibraryWindows, OpensIcuOnFirstNeedAndKeepsIt) {
    // In a process of its own (the death test's), where no other test has opened ICU yet.
    EXPECT_EXIT(
        {
            const bool atStart = IcuIsLoaded();
            bool found = false;
            {
                const IcuLibrary library;
                found = library.Functions() != nullptr;
            }
            std::exit(!atStart && found && IcuIsLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quillet
