// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli import URL against a Xandikos server that cannot serve one of its cards: it
// answers every multiget (and query) that holds a card that is not UTF-8 with HTTP 500.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import_run.hpp"
#include "radicale_server.hpp"
#include "xandikos_server.hpp"

namespace quillet::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kBad =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bad\r\nFN:Caf\xE9\r\nTEL:020 555 0199\r\n"
    "END:VCARD\r\n";

class OneBadCard : public ::testing::Test {
protected:
    std::string Book() const { return server.Url(Xandikos::kBook); }
    std::string Card(const std::string& name) const {
        return std::string(Xandikos::kBook) + name + ".vcf";
    }

    Xandikos server;
};

TEST_F(OneBadCard, TheOthersAreImportedAndTheCardIsNamed) {
    for (const char* name : {"anna", "bert", "cees", "dirk", "eva"}) {
        server.Put(Card(name), test::Card(name, name, "020 555 0101"));
    }
    server.Put(Card("bad"), kBad);
    const CacheOf cache(Book());
    const Result r = RunWith({"import", Book(), "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out),
                ElementsAre("anna;0205550101", "bert;0205550101", "cees;0205550101",
                            "dirk;0205550101", "eva;0205550101"));
    EXPECT_THAT(r.err, HasSubstr("address book " + Book() +
                                 ": 1 card could not be read (the server answered HTTP 500), "
                                 "left out: " +
                                 Card("bad")));
    // The next run asks for it again rather than trusting a sync token past it.
    const Result again = RunWith({"import", Book(), "print"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.err, HasSubstr("left out: " + Card("bad")));
    EXPECT_EQ(PrintedEntries(again.out), PrintedEntries(r.out));
}

TEST_F(OneBadCard, InTheSecondBatchOfAHundred) {
    // Cards are asked for by the hundred, in the order of their addresses: 101 good cards fill
    // the first batch and one more, and the bad one comes last.
    for (int i = 0; i <= 100; ++i) {
        const std::string name = "card" + std::to_string(1000 + i);
        server.Put(Card(name), test::Card(name, name, std::to_string(2000 + i)));
    }
    server.Put(Card("zz-bad"), kBad);
    const CacheOf cache(Book());
    const Result r = RunWith({"import", Book(), "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr(": 1 card could not be read (the server answered HTTP 500), "
                                 "left out: " +
                                 Card("zz-bad") + "\n"));
    EXPECT_THAT(r.err, HasSubstr("99 numbers from 101 contacts"));
}

TEST_F(OneBadCard, ABookOfOnlyUnreadableCardsFails) {
    server.Put(Card("bad"), kBad);
    const CacheOf cache(Book());
    const Result r = RunWith({"import", Book(), "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("quillet-cli: the address book at 127.0.0.1 could not serve any "
                                 "of its cards"));
    EXPECT_THAT(r.out, Not(HasSubstr(";")));
}

TEST_F(OneBadCard, TheBrakeStillHoldsWhenMostCardsCannotBeRead) {
    for (const char* name : {"anna", "bert", "cees"}) {
        server.Put(Card(name), test::Card(name, name, "020 555 0101"));
    }
    const CacheOf cache(Book());
    ASSERT_EQ(RunWith({"import", Book()}).status, 0);
    server.Put(Card("bert"), kBad);
    server.Put(Card("cees"), kBad);
    const Result r = RunWith({"import", Book(), "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("the address book gave 1 entries, 3 last time: not used"));
    EXPECT_THAT(r.err, HasSubstr("2 cards could not be read"));
}

}  // namespace
}  // namespace quillet::test
