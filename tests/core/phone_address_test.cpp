// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phone_address.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

// Checks how a telephone's address, as typed, is taken apart and rewritten: the user part read,
// removed or masked, different spellings reduced to one key, and closing slashes dropped. The
// functions have to agree on where the user part ends, because a password may itself hold "/", ":"
// or "@". The tables therefore give the same kinds of address to each of them, with and without a
// scheme, port and path.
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
    // Percent escapes are decoded in the user and password that are read, but stay in the
    // rewritten address. For "a%3Ab:c%40d@h/x" the user is "a:b", while the address without
    // password keeps "a%3Ab"; a bare ":" there would make "b" a password on the next reading.
    const Case cases[] = {
        {"10.0.0.5", false, false, "", "", "10.0.0.5", "10.0.0.5"},
        {"10.0.0.5:8080/pdir.htm", false, false, "", "", "10.0.0.5:8080/pdir.htm",
         "10.0.0.5:8080/pdir.htm"},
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

// A password typed as it is, with characters that end an address's host elsewhere: the user part
// runs to the last "@", the password from the first ":" in it.
TEST(ReadUserInfo, APasswordMayHoldWhatEndsAHost) {
    struct Case {
        const char* address;
        const char* password;
        const char* shown;
    };
    const Case cases[] = {
        {"admin:pa:ss@host", "pa:ss", "admin:***@host"},
        {"admin:se/cret@host/pdir.htm", "se/cret", "admin:***@host/pdir.htm"},
        {"admin:se?cret@host", "se?cret", "admin:***@host"},
        {"admin:se#cret@host", "se#cret", "admin:***@host"},
        {"admin:se@cret@host:81", "se@cret", "admin:***@host:81"},
        {"http://admin:a/b?c#d@e:f@[::1]:8922/x", "a/b?c#d@e:f", "http://admin:***@[::1]:8922/x"},
        {"admin:/@host", "/", "admin:***@host"},
        {"admin:12/x@host", "12/x", "admin:***@host"},
    };
    for (const auto& c : cases) {
        const UserInfo info = ReadUserInfo(c.address);
        EXPECT_EQ(info.user, "admin") << c.address;
        EXPECT_EQ(info.password, c.password) << c.address;
        EXPECT_EQ(ShownAddress(c.address), c.shown) << c.address;
        EXPECT_EQ(WithoutPassword(c.address).find(c.password), std::string::npos) << c.address;
    }
}

// An address book's path may hold "@": the user part ends at the last "@" before the host.
TEST(ReadUserInfo, AnAddressBookPathKeepsItsAt) {
    struct Case {
        const char* address;
        const char* user;
        const char* password;
        const char* withoutUser;
        const char* shown;
    };
    const Case cases[] = {
        {"https://admin:pa#ss@dav.example.com/", "admin", "pa#ss", "https://dav.example.com/",
         "https://admin:***@dav.example.com/"},
        {"https://admin:a/b?c#d@e:f@h/x@y/", "admin", "a/b?c#d@e:f", "https://h/x@y/",
         "https://admin:***@h/x@y/"},
        {"ldap://admin:s@h/dc=x?cn?sub?(mail=a@b)", "admin", "s", "ldap://h/dc=x?cn?sub?(mail=a@b)",
         "ldap://admin:***@h/dc=x?cn?sub?(mail=a@b)"},
        {"https://admin@h:5232/a@b/", "admin", "", "https://h:5232/a@b/",
         "https://admin@h:5232/a@b/"},
        {"https://h:5232/a@b/", "", "", "https://h:5232/a@b/", "https://h:5232/a@b/"},
        {"https://h/a:b@c/", "", "", "https://h/a:b@c/", "https://h/a:b@c/"},
        {"https://h?x@y", "", "", "https://h?x@y", "https://h?x@y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const UserInfo info = ReadUserInfo(c.address, AddressKind::AddressBook);
        EXPECT_EQ(info.user, c.user);
        EXPECT_EQ(info.password, c.password);
        EXPECT_EQ(WithoutUserInfo(c.address, AddressKind::AddressBook), c.withoutUser);
        EXPECT_EQ(ShownAddress(c.address, AddressKind::AddressBook), c.shown);
    }
}

// What the address-book dialog remembers is the address as typed, less its password only: the
// "@" of a user named by mail address and of an LDAP filter stays in the path.
TEST(WithoutPassword, AnAddressBookKeepsItsPathAndFilter) {
    const struct {
        const char* address;
        const char* remembered;
    } cases[] = {
        {"https://127.0.0.1:9/remote.php/dav/addressbooks/users/alice@example.org/",
         "https://127.0.0.1:9/remote.php/dav/addressbooks/users/alice@example.org/"},
        {"ldap://h/dc=x?cn?sub?(mail=*@example.org)", "ldap://h/dc=x?cn?sub?(mail=*@example.org)"},
        {"https://bob:pw@h/users/bob@example.org/", "https://bob@h/users/bob@example.org/"},
        {"ldap://cn=admin:s@h/dc=x??sub?(mail=a@b)", "ldap://cn=admin@h/dc=x??sub?(mail=a@b)"},
        {"https://h/dav/", "https://h/dav/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutPassword(c.address, AddressKind::AddressBook), c.remembered) << c.address;
    }
}

// One rule for every address a request is made to: whatever would end or split the request's
// head, or add a line to its option list, is refused.
TEST(AddressTextProblem, RefusesWhatWouldSteerTheRequest) {
    const struct {
        std::string address;
        bool refused;
    } cases[] = {
        {"10.0.0.5", false},
        {"http://admin@10.0.0.5:8080/pdir.htm", false},
        {"10.0.0.5/x<cr>TOFILE=/tmp/x.sh<cr>Z=", true},
        {"10.0.0.5/x<CR>", false},  // the list's marker is "<cr>" exactly
        {"10.0.0.5\r\nHost: x", true},
        {std::string("10.0.0.5\0", 9), true},
        {"10.0.0.5\x1b[2J", true},
        {"10.0.0.5\x7f", true},
        {"10.0.0.5\t", true},
        {"10.0.0.5 x", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!AddressTextProblem(c.address).empty(), c.refused) << c.address;
    }
}

TEST(NormalizedAddress, GivesOneKeyForEverySpellingOfOneTelephone) {
    struct Case {
        const char* address;
        const char* normalized;
    };
    const Case cases[] = {
        {"10.0.0.5", "10.0.0.5"},
        {"http://10.0.0.5/", "10.0.0.5"},
        {"HTTP://10.0.0.5:80", "10.0.0.5"},
        {"10.0.0.5:80//", "10.0.0.5"},
        {"10.0.0.5:", "10.0.0.5"},
        {"10.0.0.5:0080", "10.0.0.5"},
        {"admin:secret@10.0.0.5", "10.0.0.5"},
        {"PHONE1", "phone1"},
        {"https://Phone1:443/", "phone1"},
        {"https://phone1:80", "phone1:80"},
        {"phone1:443", "phone1:443"},
        {"10.0.0.5:8080/PDir.htm", "10.0.0.5:8080/PDir.htm"},
        {"[::1]:80/", "[::1]"},
        {"[FE80::1]:8922", "[fe80::1]:8922"},
        {"10.0.0.5:99999", "10.0.0.5:99999"},  // no port: left as it stands
        {"10.0.0.5:x", "10.0.0.5:x"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizedAddress(c.address), c.normalized) << c.address;
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

TEST(WithoutTrailingSlashes, DropsOnlyTheSlashesAfterTheHost) {
    const struct {
        const char* address;
        const char* base;
    } cases[] = {
        {"http://10.0.0.5/", "http://10.0.0.5"},
        {"10.0.0.5//", "10.0.0.5"},
        {"10.0.0.5", "10.0.0.5"},
        {"10.0.0.5:8080/", "10.0.0.5:8080"},
        {"http://admin:pa/@10.0.0.5/", "http://admin:pa/@10.0.0.5"},
        {"admin:pa/@10.0.0.5", "admin:pa/@10.0.0.5"},  // the password's "/" stays
        {"http://", "http://"},
        {"/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutTrailingSlashes(c.address), c.base) << c.address;
}

}  // namespace
}  // namespace quillet
