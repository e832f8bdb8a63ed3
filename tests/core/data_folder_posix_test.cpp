// SPDX-License-Identifier: GPL-3.0-or-later
// Where the history lies on a POSIX system: the XDG data folder rules.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "core/phone_history.hpp"

namespace quillet {
namespace {

// Passes made-up environments to the functions that choose the history, cache and netrc paths, so
// the results do not depend on the variables of the machine running the test.
TEST(HistoryRootTest, FollowsTheDataFolderRules) {
    // The returned lookup holds its own copy of the map and so outlives the call to env; a name
    // not in the map counts as unset.
    const auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> std::optional<std::string> {
            const auto found = vars.find(name);
            if (found == vars.end()) return std::nullopt;
            return found->second;
        };
    };
    EXPECT_EQ(HistoryRoot(env({{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}})), "/d/quillet/history");
    // A relative XDG_DATA_HOME is ignored.
    EXPECT_EQ(HistoryRoot(env({{"XDG_DATA_HOME", "d"}, {"HOME", "/h"}})),
              "/h/.local/share/quillet/history");
    EXPECT_EQ(HistoryRoot(env({{"HOME", "/h"}})), "/h/.local/share/quillet/history");
    // With neither variable set the answer is empty, not a path relative to the current folder.
    EXPECT_EQ(HistoryRoot(env({})), "");

    EXPECT_EQ(UserCacheFolder(env({{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}})), "/c/quillet");
    EXPECT_EQ(UserCacheFolder(env({{"XDG_CACHE_HOME", "c"}, {"HOME", "/h"}})), "/h/.cache/quillet");
    EXPECT_EQ(UserCacheFolder(env({})), "");
    EXPECT_EQ(UserNetrcFiles(env({{"HOME", "/h"}})), std::vector<std::string>{"/h/.netrc"});
    EXPECT_EQ(UserNetrcFiles(env({})), std::vector<std::string>{});
}

}  // namespace
}  // namespace quillet
