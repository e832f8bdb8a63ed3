// SPDX-License-Identifier: GPL-3.0-or-later
// Where an address book's password comes from before any step runs.
#include "cli/addressbook_login.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <variant>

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

}  // namespace
}  // namespace quillet::cli
