// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phone_address.hpp"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(ReadUserInfo, FindsTheUserPartBeforeTheHostOnlyAndLeavesItOut) {
    struct Case {
        const char* address;
        bool present;
        bool passwordGiven;
        const char* user;
        const char* password;
        const char* withoutUserInfo;
        const char* withoutPassword;
    };
    const Case cases[] = {
        {"10.0.0.5", false, false, "", "", "10.0.0.5", "10.0.0.5"},
        {"10.0.0.5:8080/x@y", false, false, "", "", "10.0.0.5:8080/x@y", "10.0.0.5:8080/x@y"},
        {"admin:s3cret@10.0.0.5", true, true, "admin", "s3cret", "10.0.0.5", "admin@10.0.0.5"},
        {"admin:@10.0.0.5", true, true, "admin", "", "10.0.0.5", "admin@10.0.0.5"},
        {"http://admin@10.0.0.5:81", true, false, "admin", "", "http://10.0.0.5:81",
         "http://admin@10.0.0.5:81"},
        {"https://a:p@ss@[::1]:81/", true, true, "a", "p@ss", "https://[::1]:81/",
         "https://a@[::1]:81/"},
        {"HTTP://a%3Ab:c%40d@h/x", true, true, "a:b", "c@d", "HTTP://h/x", "HTTP://a%3Ab@h/x"},
    };
    for (const auto& c : cases) {
        const UserInfo info = ReadUserInfo(c.address);
        EXPECT_EQ(info.present, c.present) << c.address;
        EXPECT_EQ(info.passwordGiven, c.passwordGiven) << c.address;
        EXPECT_EQ(info.user, c.user) << c.address;
        EXPECT_EQ(info.password, c.password) << c.address;
        EXPECT_EQ(WithoutUserInfo(c.address), c.withoutUserInfo) << c.address;
        EXPECT_EQ(WithoutPassword(c.address), c.withoutPassword) << c.address;
    }
}

}  // namespace
}  // namespace quillet
