// SPDX-License-Identifier: GPL-3.0-or-later
// A sync answer the server cuts short (RFC 6578: 507 for the collection), on the wire: Radicale
// never cuts one, so a scripted server answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addressbook/addressbook_import.hpp"
#include "addressbook/carddav_reader.hpp"
#include "addressbook/source_address.hpp"
#include "import_run.hpp"
#include "radicale_server.hpp"
#include "support/raw_listener.hpp"

namespace quillet::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Answer(const std::string& responses) {
    return HttpReply("HTTP/1.1 207 Multi-Status",
                     "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                     "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                         responses + "</d:multistatus>",
                     "Content-Type: application/xml\r\nConnection: close\r\n");
}

std::string Props(const std::string& href, const std::string& props) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

std::string Member(const std::string& name, const std::string& etag) {
    return Props("/book/" + name + ".vcf", "<d:getetag>\"" + etag + "\"</d:getetag>");
}

std::string Gone(const std::string& name) {
    return "<d:response><d:href>/book/" + name +
           ".vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
}

std::string Fetched(const std::string& name, const std::string& etag, const std::string& number) {
    return Props("/book/" + name + ".vcf", "<d:getetag>\"" + etag +
                                               "\"</d:getetag><c:address-data>" +
                                               Card(name, name, number) + "</c:address-data>");
}

std::string Token(const std::string& token) { return "<d:sync-token>" + token + "</d:sync-token>"; }

const std::string kCutShort =
    "<d:response><d:href>/book/</d:href><d:status>HTTP/1.1 507 Insufficient Storage</d:status>"
    "<d:error><d:number-of-matches-within-limits/></d:error></d:response>";

TEST(SyncPages, AnAnswerCutShortIsFollowedWithItsTokenUntilWhole) {
    const std::string book =
        Answer(Props("/book/", "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"));
    RawListener server({
        // First run: the members in two answers, then the cards.
        {book},
        {Answer(Member("anna", "1") + Member("bert", "1") + kCutShort + Token("t1"))},
        {Answer(Member("cees", "1") + Token("t2"))},
        {Answer(Fetched("anna", "1", "0201") + Fetched("bert", "1", "0202") +
                Fetched("cees", "1", "0203"))},
        // Second run: anna changes, then goes; bert changes.
        {book},
        {Answer(Member("anna", "2") + kCutShort + Token("t3"))},
        {Answer(Gone("anna") + Member("bert", "2") + Token("t4"))},
        {Answer(Fetched("bert", "2", "0209"))},
        // Third run: a server that cuts short and gives the token it was asked with.
        {book},
        {Answer(Member("cees", "2") + kCutShort + Token("t4"))},
    });
    const std::string url = "http://" + server.Address() + "/book/";
    const CacheOf cache(url);

    Result r = RunWith({"import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("anna;0201", "bert;0202", "cees;0203"));
    EXPECT_THAT(server.Request(1), HasSubstr("<d:sync-token></d:sync-token>"));
    EXPECT_THAT(server.Request(2), HasSubstr("<d:sync-token>t1</d:sync-token>"));
    EXPECT_THAT(server.Request(3), HasSubstr("/book/cees.vcf"));
    EXPECT_EQ(ReadSourceCache(cache.File()).books.begin()->second.syncToken, "t2");

    r = RunWith({"import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(server.Request(5), HasSubstr("<d:sync-token>t2</d:sync-token>"));
    EXPECT_THAT(server.Request(6), HasSubstr("<d:sync-token>t3</d:sync-token>"));
    EXPECT_THAT(server.Request(7), HasSubstr("/book/bert.vcf"));
    EXPECT_THAT(server.Request(7), Not(HasSubstr("anna")));
    EXPECT_THAT(r.err, HasSubstr("2 cards; 1 fetched, 1 deleted since the last run"));
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("bert;0209", "cees;0203"));

    r = RunWith({"import", url, "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("quillet-cli: the address book at " + url +
                                 " cut its list of changes short without a way on to the rest\n"));
    EXPECT_EQ(server.Connections(), 10u) << "asked again with the same token";
    EXPECT_EQ(ReadSourceCache(cache.File()).books.begin()->second.syncToken, "t4");
}

// A server that spells a card's href one way in its lists and another in its cards (relative,
// "@" percent-encoded or not, hexadecimal digits in either case): the card it deletes is gone,
// and an unchanged card is not fetched again.
TEST(SyncPages, HrefsSpelledTwoWaysNameOneCard) {
    const std::string book =
        Answer(Props("/book/", "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"));
    const auto card = [](const std::string& href, const std::string& name,
                         const std::string& number) {
        return Props(href, "<d:getetag>\"1\"</d:getetag><c:address-data>" +
                               Card(name, name, number) + "</c:address-data>");
    };
    RawListener server({
        {book},
        {Answer(Props("/book/a%40b.vcf", "<d:getetag>\"1\"</d:getetag>") +
                Props("/book/c%2fd.vcf", "<d:getetag>\"1\"</d:getetag>") + Token("t1"))},
        {Answer(card("a@b.vcf", "anna", "0201") + card("/book/c%2Fd.vcf", "cees", "0203"))},
        {book},
        {Answer("<d:response><d:href>/book/a%40b.vcf</d:href><d:status>HTTP/1.1 404 Not "
                "Found</d:status></d:response>" +
                Props("./c%2fd.vcf", "<d:getetag>\"1\"</d:getetag>") + Token("t2"))},
    });
    const std::string url = "http://" + server.Address() + "/book/";
    const CacheOf cache(url);

    Result r = RunWith({"import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("anna;0201", "cees;0203"));

    r = RunWith({"import", url, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("1 cards; 0 fetched, 1 deleted since the last run"));
    EXPECT_THAT(PrintedEntries(r.out), ElementsAre("cees;0203"));
    EXPECT_EQ(server.Connections(), 5u);
}

// The run's bounds at both ends: as many books or cards as a run reads are read, one more is
// an error in plain words before any card is asked for.
TEST(RunBounds, BooksAndCardsUpToTheBoundAreRead) {
    const auto books = [](size_t n) {
        std::string listing;
        for (size_t i = 0; i < n; ++i) {
            listing += Props("/b" + std::to_string(i) + "/",
                             "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>");
        }
        return Answer(listing);
    };
    const auto members = [](size_t n) {
        std::string listing;
        for (size_t i = 0; i < n; ++i) listing += Member("m" + std::to_string(i), "1");
        return Answer(listing + Token("t"));
    };
    const std::string home = Answer(Props("/", "<d:resourcetype><d:collection/></d:resourcetype>"));
    const std::string book =
        Answer(Props("/book/", "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"));
    const std::string nothing = Answer(Token("t"));
    struct Case {
        std::vector<RawScript> scripts;
        std::string path;
        std::string failure;
    };
    const Case cases[] = {
        {{{home}, {books(kMaxBooksPerRun)}, {nothing}}, "/home/", "nothing imported"},
        {{{home}, {books(kMaxBooksPerRun + 1)}}, "/home/", "holds more than 100 address books"},
        {{{book}, {members(kMaxCardsPerRun)}, {Answer("")}}, "/book/", "nothing imported"},
        {{{book}, {members(kMaxCardsPerRun + 1)}}, "/book/", "holds more than 50000 cards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        RawListener server(c.scripts);
        const std::string url = "http://" + server.Address() + c.path;
        const CacheOf cache(url);
        const Result r = RunWith({"import", url});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr(c.failure));
    }
}

// Every sync answer is cut short and gives a token never given before, a little slowly: the
// import's deadline stops it (without one it would go on for thousands of answers) and the
// error names that bound.
TEST(RunBounds, AServerThatKeepsCuttingShortIsStoppedByTheDeadline) {
    RawListener server([](std::size_t i) {
        if (i == 0) {
            return RawScript{Answer(Props(
                "/book/", "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"))};
        }
        const std::string n = std::to_string(i);
        RawScript script{Answer(Member("m" + n, "1") + kCutShort + Token("t" + n))};
        script.delayBefore = std::chrono::milliseconds(20);
        return script;
    });
    PhonebookGrid grid;
    AddressBookOptions options;
    options.timeLimit = std::chrono::seconds(1);
    try {
        ImportAddressBook(grid, "http://" + server.Address() + "/book/", options, {});
        ADD_FAILURE() << "the import ended without error";
    } catch (const AddressBookError& e) {
        EXPECT_STREQ(e.what(), "the address book at 127.0.0.1 took more than 1 second: not read");
    }
    EXPECT_GT(server.Connections(), 3u) << "the server was asked again with its fresh tokens";
}

// A cache too large to read back stops the run: taken as empty, it would have the whole book
// fetched with the shrink brake off.
TEST(RunBounds, ACacheOverTheBoundIsAnError) {
    const std::string url = "http://127.0.0.1:9/book/";
    const CacheOf cache(url);
    std::filesystem::create_directories(std::filesystem::path(cache.File()).parent_path());
    WriteFileBytes(cache.File(), "quillet address book cache 2\n");
    std::filesystem::resize_file(cache.File(), kMaxCacheBytes + 1);
    const Result r = RunWith({"import", url});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("quillet-cli: the address book cache cannot be read: "));
    EXPECT_EQ(std::filesystem::file_size(cache.File()), kMaxCacheBytes + 1) << "left as it was";
}

// A cache that does not parse (one garbage line, another version's format) stops the run the
// same way, naming the file to remove: taken as "no cache", the brake would be off.
TEST(RunBounds, ACacheThatDoesNotParseIsAnError) {
    const std::string url = "http://127.0.0.1:9/book/";
    for (const std::string& text :
         {std::string("quillet address book cache 2\nentries 2:80 0:\n?\n"),
          std::string("quillet address book cache 1\nentries 80\n")}) {
        SCOPED_TRACE(text);
        const CacheOf cache(url);
        std::filesystem::create_directories(std::filesystem::path(cache.File()).parent_path());
        WriteFileBytes(cache.File(), text);
        const Result r = RunWith({"import", url});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("quillet-cli: the address book cache cannot be read: it is "
                                     "not a cache this version of Quillet wrote; remove " +
                                     cache.File() + " to read the address book afresh"));
        EXPECT_EQ(ReadFileBytes(cache.File()), text) << "left as it was";
    }
}

}  // namespace
}  // namespace quillet::test
