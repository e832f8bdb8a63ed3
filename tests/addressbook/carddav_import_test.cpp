// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli import URL against a real Radicale server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import_run.hpp"
#include "radicale_server.hpp"
#include "support/phone_sim_process.hpp"

namespace quillet::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::map<std::string, std::string> kAlice{{"QUILLET_ADDRESSBOOK_PASSWORD", "secret"}};

// alice with two address books: "work" (three cards) and "private" (two).
class TwoBooks : public ::testing::Test {
protected:
    void SetUp() override {
        server.MakeBook("/alice/work/");
        server.MakeBook("/alice/private/");
        server.Put("/alice/work/zoe.vcf", Card("zoe", "Zoë Zwart", "+31 (0)20 555-0101"));
        server.Put("/alice/work/anna.vcf", Card("anna", "anna Smit", "020 555 0102", "Sales"));
        server.Put("/alice/work/ben.vcf", Card("ben", "Ben & Co", "020-5550103", "sales,Klant"));
        server.Put("/alice/private/bert.vcf", Card("bert", "Bert", "06 1234 5678"));
        server.Put("/alice/private/anna.vcf", Card("anna2", "Anna de Vries", "0201111111"));
    }

    Result Import(const std::string& path, std::vector<std::string> options = {}) {
        options.insert(options.end(), {"import", server.Url(path, "alice"), "print"});
        return RunWith(options, kAlice);
    }

    Radicale server;
};

TEST_F(TwoBooks, EveryStartingPointFindsTheBooks) {
    struct Case {
        std::string path;
        size_t entries;
    };
    for (const Case& c : {Case{"/", 5}, Case{"/alice/", 5}, Case{"/alice/work/", 3}}) {
        SCOPED_TRACE(c.path);
        const CacheOf cache(server.Url(c.path, "alice"));
        const Result r = Import(c.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(PrintedEntries(r.out).size(), c.entries) << r.out;
    }
}

TEST_F(TwoBooks, BooksMergeInNameOrderWithLetterCaseIgnored) {
    const CacheOf cache(server.Url("/", "alice"));
    const Result r = Import("/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out),
                ElementsAre("Anna de Vries;0201111111", "anna Smit;0205550102",
                            "Ben & Co;0205550103", "Bert;0612345678", "Zo\xEB Zwart;+31205550101"));
    EXPECT_THAT(r.err, HasSubstr("5 numbers from 5 contacts read from " + server.Url("/") +
                                 "; 0 without a number skipped, 0 duplicates, 0 left out (full)"));
}

TEST_F(TwoBooks, NextRunAsksWithTheTokenForWhatChanged) {
    const CacheOf cache(server.Url("/", "alice"));
    ASSERT_EQ(Import("/").status, 0);
    server.Put("/alice/work/zoe.vcf", Card("zoe", "Zoë Zwart", "020 555 9999"));
    server.Remove("/alice/private/bert.vcf");

    const Result r = Import("/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("/alice/work/: 3 cards; 1 fetched, 0 deleted since the last run "
                                 "(sync token)"));
    EXPECT_THAT(r.err, HasSubstr("/alice/private/: 1 cards; 0 fetched, 1 deleted since the last "
                                 "run (sync token)"));
    EXPECT_THAT(PrintedEntries(r.out),
                ElementsAre("Anna de Vries;0201111111", "anna Smit;0205550102",
                            "Ben & Co;0205550103", "Zo\xEB Zwart;0205559999"));
}

TEST_F(TwoBooks, RefusedTokenReadsTheBookWhole) {
    const CacheOf cache(server.Url("/alice/work/", "alice"));
    ASSERT_EQ(Import("/alice/work/").status, 0);
    SourceCache stored = ReadSourceCache(cache.File());
    ASSERT_EQ(stored.books.size(), 1u);
    stored.books.begin()->second.syncToken = "http://radicale.org/ns/sync/unknown";
    stored.books.begin()->second.cards.erase(stored.books.begin()->second.cards.begin());
    WriteSourceCache(cache.File(), stored);
    server.Remove("/alice/work/ben.vcf");

    const Result r = Import("/alice/work/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("the sync token was refused; read whole"));
    // Cards whose ETag is unchanged are still taken from the cache.
    EXPECT_THAT(r.err, HasSubstr("2 cards; 1 fetched, 1 deleted (read whole)"));
    EXPECT_THAT(PrintedEntries(r.out),
                ElementsAre("anna Smit;0205550102", "Zo\xEB Zwart;+31205550101"));
}

TEST_F(TwoBooks, CategoryKeepsOnlyItsContacts) {
    const CacheOf cache(server.Url("/", "alice"));
    const Result r = Import("/", {"--category", "SALES"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("anna Smit;0205550102", "Ben & Co;0205550103"));

    const Result none = Import("/", {"--category", "Leverancier"});
    EXPECT_EQ(none.status, 1);
    EXPECT_THAT(none.err, HasSubstr("nothing imported from " + server.Url("/")));
}

TEST_F(TwoBooks, BrakeStopsAnAddressBookThatShrankByHalf) {
    const CacheOf cache(server.Url("/", "alice"));
    ASSERT_EQ(Import("/").status, 0);
    server.Remove("/alice/work/zoe.vcf");
    server.Remove("/alice/work/anna.vcf");
    server.Remove("/alice/work/ben.vcf");

    const Result braked = RunWith({"import", server.Url("/", "alice"), "print"}, kAlice);
    EXPECT_EQ(braked.status, 1);
    EXPECT_THAT(braked.err, HasSubstr("quillet-cli: the address book gave 2 entries, 5 last time: "
                                      "not used; --allow-shrink takes it\n"));
    EXPECT_EQ(braked.out, "") << "the run stops before print";

    // Still braked on the next run: the refused result was not kept as the new measure.
    EXPECT_EQ(Import("/").status, 1);
    const Result taken = Import("/", {"--allow-shrink"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_THAT(PrintedEntries(taken.out),
                ElementsAre("Anna de Vries;0201111111", "Bert;0612345678"));
}

// Each category filter has its own count: a filtered run neither meets the brake of the
// unfiltered runs nor lowers their count.
TEST_F(TwoBooks, BrakeCountsEachCategoryApart) {
    const CacheOf cache(server.Url("/", "alice"));
    ASSERT_EQ(Import("/").status, 0);
    const Result sales = Import("/", {"--category", "sales"});
    ASSERT_EQ(sales.status, 0) << sales.err;
    EXPECT_EQ(PrintedEntries(sales.out).size(), 2u);
    server.Remove("/alice/work/zoe.vcf");
    server.Remove("/alice/private/bert.vcf");
    server.Remove("/alice/private/anna.vcf");

    const Result braked = Import("/");
    EXPECT_EQ(braked.status, 1);
    EXPECT_THAT(braked.err, HasSubstr("the address book gave 2 entries, 5 last time"));
    EXPECT_EQ(Import("/", {"--category", "SALES"}).status, 0) << "its own count: 2";
}

// "Fewer than half" is the rule: exactly half is taken.
TEST_F(TwoBooks, BrakeTakesABookThatShrankToExactlyHalf) {
    const CacheOf cache(server.Url("/alice/private/", "alice"));
    ASSERT_EQ(Import("/alice/private/").status, 0);
    server.Remove("/alice/private/bert.vcf");
    const Result r = Import("/alice/private/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("Anna de Vries;0201111111"));
}
// With a number profile the server's numbers arrive in the form the telephones dial.
TEST_F(TwoBooks, NumberProfileWritesTheBooksNumbersInItsForm) {
    const CacheOf cache(server.Url("/", "alice"));
    const Result r = Import("/", {"--region", "NL", "--number-form", "international"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(
        PrintedEntries(r.out),
        ElementsAre("Anna de Vries;+31201111111", "anna Smit;+31205550102", "Ben & Co;+31205550103",
                    "Bert;+31612345678", "Zo\xEB Zwart;+31205550101"));
    EXPECT_THAT(r.err,
                HasSubstr("0 left out (full); 0 with an extension, 0 numbers not recognised"));
}

// One more card than a multiget asks for at once: the last batch holds one card.
TEST(CardDavBatches, ABookOf101CardsGivesEveryCard) {
    Radicale server;
    server.MakeBook("/alice/big/");
    for (int i = 1; i <= 101; ++i) {
        const std::string id = "c" + std::to_string(i);
        server.Put("/alice/big/" + id + ".vcf", Card(id, "Name " + id, std::to_string(1000 + i)));
    }
    const std::string url = server.Url("/alice/big/", "alice");
    const CacheOf cache(url);
    const Result r = RunWith({"import", url}, kAlice);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("/alice/big/: 101 cards; 101 fetched"));
    EXPECT_THAT(r.err, HasSubstr("from 101 contacts read"));
    const SourceCache stored = ReadSourceCache(cache.File());
    ASSERT_EQ(stored.books.size(), 1u);
    EXPECT_EQ(stored.books.begin()->second.cards.size(), 101u);
}

// The scheduled run the README shows: quiet, it prints nothing unless something failed.
TEST_F(TwoBooks, QuietScheduledRunPrintsOnlyFailures) {
    const PhoneSimProcess phones(QUILLET_PHONE_SIM, {"--count", "2"});
    const PhoneSimProcess refusing(QUILLET_PHONE_SIM, {"--fault", "post-error"});
    const auto both = phones.GroupAddresses(2);
    WriteFileBytes(server.Folder() / "good.txt", both[0] + "\n" + both[1] + "\n");
    WriteFileBytes(server.Folder() / "mixed.txt", phones.Address() + "\n" + refusing.Address());
    const std::string good = "@" + server.Folder().File("good.txt");
    const std::string mixed = "@" + server.Folder().File("mixed.txt");
    const std::string url = server.Url("/", "alice");
    const CacheOf cache(url);

    Result r = RunWith({"--quiet", "import", url, "check", "push", good, "verify", good}, kAlice);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    r = RunWith({"--quiet", "import", url, "check", "push", mixed, "verify", mixed}, kAlice);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // One plain line: the summary that names the failed telephone and why.
    EXPECT_EQ(r.err, "push " + mixed + ": 1 of 2 telephones written; failed: " +
                         refusing.Address() + " (did not store the directory (HTTP 500))\n");

    // Without --quiet the import logs what it read.
    r = RunWith({"import", url, "check"}, kAlice);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("5 numbers from 5 contacts read from " + server.Url("/")));
}

class SignIn : public ::testing::Test {
protected:
    void SetUp() override {
        server.MakeBook("/alice/book/");
        server.Put("/alice/book/a.vcf", Card("a", "Anna", "0201"));
    }
    Radicale server;
};

TEST_F(SignIn, WrongPasswordFailsInPlainWords) {
    const CacheOf cache(server.Url("/alice/book/", "alice"));
    const Result r = RunWith({"import", server.Url("/alice/book/", "alice")},
                             {{"QUILLET_ADDRESSBOOK_PASSWORD", "wrong-horse"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("quillet-cli: the address book at 127.0.0.1 did not accept the "
                                 "user name and password\n"));
    EXPECT_THAT(r.err, Not(HasSubstr("wrong-horse")));
}

TEST_F(SignIn, TelephonePasswordIsNeverOffered) {
    const CacheOf cache(server.Url("/alice/book/"));
    const Result r = RunWith({"--user", "alice", "import", server.Url("/alice/book/")},
                             {{"QUILLET_PASSWORD", "secret"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err,
                HasSubstr("the address book at 127.0.0.1 asks for a user name and password"));
}

TEST_F(SignIn, NetrcByHostAndPasswordInTheAddress) {
    WriteFileBytes(server.Folder() / "netrc",
                   "machine example.org login bob password other\n"
                   "machine 127.0.0.1 login alice password secret\n");
    const CacheOf cache(server.Url("/alice/book/"));
    const Result netrc = RunWith({"--netrc-file", server.Folder().File("netrc"), "import",
                                  server.Url("/alice/book/"), "print"});
    ASSERT_EQ(netrc.status, 0) << netrc.err;
    EXPECT_THAT(PrintedEntries(netrc.out), ElementsAre("Anna;0201"));

    const CacheOf cache2(server.Url("/alice/book/", "alice"));
    const Result inAddress = RunWith({"import", server.Url("/alice/book/", "alice:secret")});
    ASSERT_EQ(inAddress.status, 0) << inAddress.err;
    EXPECT_THAT(inAddress.err, HasSubstr("warning: the password in the address is visible"));
    EXPECT_THAT(inAddress.err, Not(HasSubstr("secret@")));
    EXPECT_THAT(inAddress.err, Not(HasSubstr(":secret")));
}

// A password for a CardDAV server over http:// goes out unencrypted: warned of as over ldap://.
TEST_F(SignIn, APasswordOverPlainHttpIsWarnedOf) {
    const std::string warning =
        "warning: the password for the address book at 127.0.0.1 goes over the network in "
        "clear; use https://\n";
    WriteFileBytes(server.Folder() / "netrc", "machine 127.0.0.1 login alice password secret\n");
    const CacheOf cache(server.Url("/alice/book/", "alice"));
    const CacheOf cache2(server.Url("/alice/book/"));
    for (const Result& r : {RunWith({"import", server.Url("/alice/book/", "alice")}, kAlice),
                            RunWith({"--netrc-file", server.Folder().File("netrc"), "import",
                                     server.Url("/alice/book/")})}) {
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr(warning));
    }
}

TEST_F(SignIn, NoPasswordWithoutTerminalIsAnError) {
    const Result r = RunWith({"import", server.Url("/alice/book/", "alice")});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("the address book at 127.0.0.1 needs a password: set "
                                 "QUILLET_ADDRESSBOOK_PASSWORD or run from a terminal"));
}

TEST(Tls, CertificateVerifiesOnlyWithTheCompanyCa) {
    Radicale server(Radicale::Transport::Https);
    server.MakeBook("/alice/book/");
    server.Put("/alice/book/a.vcf", Card("a", "Anna", "0201"));
    const CacheOf cache(server.Url("/alice/book/", "alice"));

    const Result refused = RunWith({"import", server.Url("/alice/book/", "alice")}, kAlice);
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("quillet-cli: the certificate of the address book at "
                                       "127.0.0.1 did not verify ("));
    EXPECT_THAT(refused.err, HasSubstr("give the CA that signed it with --cacert FILE"));

    const Result trusted = RunWith(
        {"--cacert", server.CaFile(), "import", server.Url("/alice/book/", "alice"), "print"},
        kAlice);
    ASSERT_EQ(trusted.status, 0) << trusted.err;
    EXPECT_THAT(PrintedEntries(trusted.out), ElementsAre("Anna;0201"));
    EXPECT_THAT(trusted.err, Not(HasSubstr("in clear")));
}

}  // namespace
}  // namespace quillet::test
