// SPDX-License-Identifier: GPL-3.0-or-later
// The wldap32 reader's failures under Wine, against the slapd that
// scripts/windows/addressbook-test.sh starts: each kind the window words in its own language, as
// on Linux. QUILLET_TEST_LDAP holds the server's "ldap://127.0.0.1:PORT/", QUILLET_TEST_UNUSED
// a port nothing listens on. A certificate that does not verify cannot be tried: Wine's
// Schannel takes any, and Wine's wldap32 starts TLS only with the first operation, without a
// time-out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "addressbook/addressbook_import.hpp"
#include "addressbook/source_address.hpp"

namespace quillet {
namespace {

using ::testing::HasSubstr;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) ADD_FAILURE() << name << " is not set";
    return value ? value : "";
}

TEST(WindowsLdap, FailuresHaveTheKindsOfLinux) {
    struct Case {
        std::string address;
        std::optional<Credentials> login;
        AddressBookError::Kind kind;
        std::string words;
    };
    const std::string ldap = Environment("QUILLET_TEST_LDAP");
    const std::string staff = "ou=staff,dc=example,dc=org";
    const Case cases[] = {
        {ldap + staff, Credentials{"uid=reader,dc=example,dc=org", "wrong-horse"},
         AddressBookError::Kind::SignIn, "did not accept the user name and password"},
        // Wine's ldap_connect connects nothing: the bind finds the server down.
        {"ldap://127.0.0.1:" + Environment("QUILLET_TEST_UNUSED") + "/" + staff, std::nullopt,
         AddressBookError::Kind::Unreachable, "the address book at 127.0.0.1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        PhonebookGrid grid;
        AddressBookOptions options;
        options.login.credentials = c.login;
        options.login.timeoutMs = 5000;
        try {
            ImportAddressBook(grid, c.address, options, {});
            ADD_FAILURE() << "no failure";
        } catch (const AddressBookError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.words));
        }
    }
}

}  // namespace
}  // namespace quillet
