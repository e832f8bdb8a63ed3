// SPDX-License-Identifier: GPL-3.0-or-later
// The keyring store against a real Secret Service (run by with_keyring.sh, which sets
// QUILLET_TEST_KEYRING), and without any keyring at all.
#include "app/credential_store.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quillet {
namespace {

using namespace std::chrono_literals;

bool InPrivateKeyring() { return std::getenv("QUILLET_TEST_KEYRING") != nullptr; }

class KeyringStore : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InPrivateKeyring()) GTEST_SKIP() << "needs the private keyring of with_keyring.sh";
    }
    // A service name of each test's own, so that tests share no entries.
    CredentialStore store_{QStringLiteral("Quillet test ") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(KeyringStore, StoresLooksUpAndReplaces) {
    ASSERT_TRUE(store_.Available());
    EXPECT_EQ(store_.Lookup("10.0.0.5"), std::nullopt);
    const Credentials first{"admin", "Gehe1m \xc3\xa9\"{}:"};
    ASSERT_TRUE(store_.Store("10.0.0.5", first));
    EXPECT_EQ(store_.Lookup("10.0.0.5"), first);

    const Credentials second{"beheer", "nieuw"};
    ASSERT_TRUE(store_.Store("10.0.0.5", second));
    EXPECT_EQ(store_.Lookup("10.0.0.5"), second);

    CredentialStore again(QStringLiteral("Quillet test StoresLooksUpAndReplaces"));
    EXPECT_EQ(again.Lookup("10.0.0.5"), second) << "kept in the keyring, not in the object";
}

// The keyring's own files and any settings file land in the private home: none may hold the
// password as it was typed.
TEST_F(KeyringStore, LeavesNoPasswordInTheClear) {
    const std::string secret = "Klaar-tekst-zoeker-7";
    ASSERT_TRUE(store_.Store("10.0.0.7", {"admin", secret}));
    ASSERT_EQ(store_.Lookup("10.0.0.7")->password, secret);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::getenv("HOME"), std::filesystem::directory_options::skip_permission_denied)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << "the keyring keeps its entries in files under the home";
}

TEST_F(KeyringStore, KeepsEachTelephoneApartByHostAndPort) {
    struct Entry {
        std::string address;
        Credentials credentials;
    };
    const std::vector<Entry> entries = {
        {"10.0.0.5", {"a", "1"}},
        {"10.0.0.5:8080", {"b", "2"}},
        {"10.0.0.6", {"c", "3"}},
        {"phone.example", {"d", "4"}},
    };
    for (const auto& e : entries) ASSERT_TRUE(store_.Store(e.address, e.credentials));
    for (const auto& e : entries) EXPECT_EQ(store_.Lookup(e.address), e.credentials) << e.address;

    struct Alias {
        const char* address;
        const char* same;  // stored address it names, or nullptr for none
    };
    const std::vector<Alias> aliases = {
        {"10.0.0.5:80", "10.0.0.5"},
        {"http://10.0.0.5/pdir.htm", "10.0.0.5"},
        {"PHONE.example", "phone.example"},
        {"10.0.0.5:8081", nullptr},
        {"https://10.0.0.5", nullptr},  // port 443
        {"10.0.0.50", nullptr},
    };
    for (const auto& a : aliases) {
        std::optional<Credentials> expected;
        for (const auto& e : entries) {
            if (a.same && e.address == a.same) expected = e.credentials;
        }
        EXPECT_EQ(store_.Lookup(a.address), expected) << a.address;
    }
}

TEST(CredentialKey, IsHostAndPort) {
    EXPECT_EQ(CredentialStore::KeyFor("10.0.0.5"), "10.0.0.5:80");
    EXPECT_EQ(CredentialStore::KeyFor("Phone.Local:8080/x"), "phone.local:8080");
    EXPECT_EQ(CredentialStore::KeyFor("https://10.0.0.5"), "10.0.0.5:443");
}

// Run by CTest without a session bus: no keyring answers, and nothing waits long for one.
TEST(KeyringAbsent, NothingIsAvailableAndNothingHangs) {
    if (InPrivateKeyring()) GTEST_SKIP() << "runs without a keyring only";
    CredentialStore store(QStringLiteral("Quillet test absent"), 5s);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.Available());
    EXPECT_EQ(store.Lookup("10.0.0.5"), std::nullopt);
    EXPECT_FALSE(store.Store("10.0.0.5", {"admin", "pw"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace quillet

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
