// SPDX-License-Identifier: GPL-3.0-or-later
// Where an address book's password comes from before any step runs.
#include "cli/addressbook_login.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <variant>

#include "import_run.hpp"
#include "support/raw_listener.hpp"

namespace quillet::cli {
namespace {

Invocation Parsed(const std::vector<std::string>& args) {
    auto parsed = ParseArguments(args);
    return std::get<Invocation>(parsed);
}

// The environment as the system's sources give it: a variable is gone once read.
struct FakeSources {
    std::map<std::string, std::string> environment;
    bool terminal = false;
    std::vector<std::string> prompts{};
    PasswordSources Sources() {
        return {[this](const std::string& name) -> std::optional<std::string> {
                    const auto it = environment.find(name);
                    if (it == environment.end()) return std::nullopt;
                    std::string value = it->second;
                    environment.erase(it);
                    return value;
                },
                [this] { return terminal; },
                [this](const std::string& prompt) -> std::optional<std::string> {
                    prompts.push_back(prompt);
                    return "typed";
                }};
    }
};

const std::vector<std::string> kTwoBooks{"import", "https://ann@a.example.org/",
                                         "import", "ldap://uid=b@b.example.org/dc=x",
                                         "import", "https://c:given@c.example.org/"};

TEST(AddressBookLogin, TheVariableServesEveryAddressBook) {
    Invocation run = Parsed(kTwoBooks);
    FakeSources fake{{{"QUILLET_ADDRESSBOOK_PASSWORD", "secret"}}};
    EXPECT_EQ(ResolveAddressBookPasswords(run, fake.Sources()), "");
    EXPECT_EQ(run.addressBookPasswords.at("https://ann@a.example.org/"), "secret");
    EXPECT_EQ(run.addressBookPasswords.at("ldap://uid=b@b.example.org/dc=x"), "secret");
    EXPECT_FALSE(run.addressBookPasswords.contains("https://c:given@c.example.org/"));
}

TEST(AddressBookLogin, TheTerminalIsAskedPerAddressBook) {
    Invocation run = Parsed(kTwoBooks);
    FakeSources fake;
    fake.terminal = true;
    EXPECT_EQ(ResolveAddressBookPasswords(run, fake.Sources()), "");
    EXPECT_THAT(fake.prompts,
                ::testing::ElementsAre("Password for ann at address book a.example.org: ",
                                       "Password for uid=b at address book b.example.org: "));
}

TEST(AddressBookLogin, WithoutEitherTheRunDoesNotStart) {
    Invocation run = Parsed(kTwoBooks);
    FakeSources fake{{{"QUILLET_PASSWORD", "telephone"}}};
    EXPECT_EQ(ResolveAddressBookPasswords(run, fake.Sources()),
              "the address book at a.example.org needs a password: set "
              "QUILLET_ADDRESSBOOK_PASSWORD or run from a terminal");
}

TEST(AddressBookLogin, AnAtInThePathNamesNoUser) {
    Invocation run = Parsed({"import", "https://ann@a.example.org/ann@example.org/", "import",
                             "http://127.0.0.1:5232/bea@example.org/"});
    FakeSources fake;
    fake.terminal = true;
    EXPECT_EQ(ResolveAddressBookPasswords(run, fake.Sources()), "");
    EXPECT_THAT(fake.prompts,
                ::testing::ElementsAre("Password for ann at address book a.example.org: "));
}

// A password holding "#", "/", "?", "@" and ":" goes whole to the server the address names, and
// is never shown.
TEST(AddressBookLogin, EveryCharacterOfAPasswordStaysInThePassword) {
    const std::string refused =
        test::HttpReply("HTTP/1.1 401 Unauthorized", "no",
                        "WWW-Authenticate: Basic realm=\"book\"\r\nConnection: close\r\n");
    test::RawListener server({{refused}});
    const std::string url = "http://alice:p#a/s?s@:1@" + server.Address() + "/book/";
    const test::Result r = test::RunWith({"import", url});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, ::testing::HasSubstr("quillet-cli: warning: the password in the address is "
                                            "visible to other users in the process list"));
    EXPECT_THAT(r.err, ::testing::HasSubstr("did not accept the user name and password"));
    EXPECT_THAT(r.err + r.out, ::testing::Not(::testing::HasSubstr("p#a")));
    ASSERT_GE(server.Connections(), 2u) << r.err;
    EXPECT_THAT(server.Request(0), ::testing::StartsWith("PROPFIND /book/ HTTP/1.1\r\n"));
    EXPECT_THAT(server.Request(1),
                ::testing::HasSubstr("Authorization: Basic YWxpY2U6cCNhL3M/c0A6MQ==\r\n"));
}

}  // namespace
}  // namespace quillet::cli
