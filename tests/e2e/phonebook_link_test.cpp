// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching and writing the directory end to end: the real engine against the simulated
// telephone, and against scripted loopback servers where a telephone's answer must be exact.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/form_body.hpp"
#include "core/peer_text.hpp"
#include "e2e/link_fixture.hpp"
#include "sim_directory.hpp"
#include "support/curl_error_text.hpp"

namespace quillet::e2e {
namespace {

// Drives Fetch and Push over loopback HTTP and checks the return value, the log lines, the grid,
// the form's field names and what the telephone stored. A push first gets the directory page to
// learn the field names, then posts the grid under them, so a fault in the page must end it before
// the post. The simulated telephone serves the round trips and canned faults; scripted listeners
// serve exact replies and let a test count connections. The fixture fills grid and form with a
// sentinel, which shows any write a failed call makes.
TEST_F(PhonebookLinkTest, FetchFillsTheGridFromTheTelephone) {
    PhoneSimProcess sim(kSim, {"--model", "SPA502G", "--directory", phoneFile_.string()});
    ASSERT_TRUE(Fetch(sim.Address()));
    EXPECT_EQ(log_, Lines{FetchLine(sim.Address())});
    EXPECT_TRUE(form_.isSpa50x);
    PhonebookGrid sample;
    LoadPhonebookFile(sample, kSample, {});
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(grid_.Cell(0, n), std::to_string(n));
        EXPECT_EQ(grid_.Cell(1, n), sample.Cell(1, n));
        EXPECT_EQ(grid_.Cell(2, n), sample.Cell(2, n));
        EXPECT_EQ(form_.fieldNames[static_cast<size_t>(n)], sim::FieldName(sim::Model::Spa502G, n));
    }
    // Literals beside the loop: the loop's expected values come from LoadPhonebookFile, so a
    // misreading shared by both sides would pass there but not here.
    EXPECT_EQ(grid_.Cell(1, 5), "Zo\xeb Brouwer");
    EXPECT_EQ(grid_.Cell(2, 7), "101@10.0.0.1");
}

TEST_F(PhonebookLinkTest, WriteThenFetchGivesBackEveryEntry) {
    struct Case {
        const char* model;
        sim::Model simModel;
        const char* form;
    };
    // The two models differ in the path the form is posted to and in their field names; the push
    // has to take both from the page it has just read.
    for (const Case c : {Case{"SPA922", sim::Model::Spa922, "/pdir.spa"},
                         Case{"SPA502G", sim::Model::Spa502G, "/pdir.csc"}}) {
        SCOPED_TRACE(c.model);
        // SetUp runs once for the test, not once per model, and the first push has rewritten this
        // file. The copy restores the sample, and overwrite_existing is needed because the file is
        // already there.
        fs::copy_file(kSample, phoneFile_, fs::copy_options::overwrite_existing);
        log_.clear();
        PhoneSimProcess sim(kSim, {"--model", c.model, "--directory", phoneFile_.string()});
        const PhonebookGrid written = FullGrid();
        grid_ = written;

        ASSERT_TRUE(Push(sim.Address()));
        // The full order of a successful push: the page request, the warning on entry 100, the
        // post, and last the telephone's answer as it came.
        EXPECT_EQ(log_, (Lines{FetchLine(sim.Address()), kHiddenEntryLine,
                               PostLine(sim.Address(), c.form),
                               sim::RenderConfirmationPage(c.simModel, 100)}));
        EXPECT_EQ(form_.isSpa50x, c.simModel == sim::Model::Spa502G);
        for (int n = 1; n <= 100; ++n) {
            EXPECT_EQ(form_.fieldNames[static_cast<size_t>(n)], sim::FieldName(c.simModel, n));
            // The push reads the page for its field names alone. The telephone still holds the
            // sample then, so a push that also filled the grid would lose the entries about to be
            // sent.
            for (int col = 0; col < 3; ++col) EXPECT_EQ(grid_.Cell(col, n), written.Cell(col, n));
        }

        // Comparing both the stored file and a fresh fetch tells the directions apart: a wrong
        // stored cell points to the post, a wrong fetched cell beside a right stored one to
        // reading the page.
        const PhonebookGrid stored = PhoneContents();
        PhonebookGrid fetched;
        ASSERT_TRUE(FetchDirectory(ctx_, fetched, form_, sim.Address()));
        for (int n = 1; n <= 100; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(stored.Cell(1, n), written.Cell(1, n));
            EXPECT_EQ(stored.Cell(2, n), written.Cell(2, n));
            EXPECT_EQ(fetched.Cell(1, n), written.Cell(1, n));
            EXPECT_EQ(fetched.Cell(2, n), written.Cell(2, n));
        }
    }
}

// The page carries & < > and " as character references and the form encoding delivers them
// exactly, so a name or number with them survives any number of round trips.
TEST_F(PhonebookLinkTest, CharacterReferencesOnThePageRoundTrip) {
    PhoneSimProcess sim(kSim, {"--directory", phoneFile_.string()});
    PhonebookGrid written;
    written.InitLayout();
    written.SetCell(1, 1, "Smit & Zn");
    written.SetCell(2, 1, "020 1234");
    written.SetCell(1, 2, "Say \"hi\"");
    written.SetCell(2, 2, "1");
    written.SetCell(1, 3, "<VIP>");
    written.SetCell(2, 3, "2");
    written.SetCell(1, 4, "Kantoor");
    written.SetCell(2, 4, "1&2");
    written.SetCell(2, 5, "555");  // a number without a name is written as an empty entry

    grid_ = written;
    // The grid is not reset between rounds, so round 2 sends what round 1 fetched. An ampersand
    // left escaped by the first fetch would be escaped again and show up here.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Push(sim.Address()));
        // Read before the fetch, while grid_ still holds what was sent; the stored copy and the
        // fetched one are then checked separately.
        const PhonebookGrid stored = PhoneContents();
        ASSERT_TRUE(Fetch(sim.Address()));
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(stored.Cell(1, n), written.Cell(1, n));
            EXPECT_EQ(stored.Cell(2, n), written.Cell(2, n));
            EXPECT_EQ(grid_.Cell(1, n), written.Cell(1, n));
            EXPECT_EQ(grid_.Cell(2, n), written.Cell(2, n));
        }
        // Entry 5 is kept out of the loop above because its 555 does not survive: the number is
        // gone from the telephone's file and, after the fetch, from the grid as well.
        EXPECT_EQ(stored.Cell(2, 5), "");
        EXPECT_EQ(grid_.Cell(2, 5), "");
    }
}

TEST_F(PhonebookLinkTest, EmptyAddressStartsNoRequest) {
    EXPECT_FALSE(Fetch(""));
    EXPECT_FALSE(Push(""));
    // One line per call and no "http:" line, which a started request would have logged first.
    EXPECT_EQ(log_,
              (Lines{"FOUT: Toestel IP is niet ingegeven", "FOUT: Toestel IP is niet ingegeven"}));
    EXPECT_TRUE(StateUnchanged(false));
}

TEST_F(PhonebookLinkTest, UnreachableTelephoneLogsTheEngineLinesAndChangesNothing) {
    const test::RefusingPort refusing;
    const std::string address = refusing.Address();
    const std::string failure =
        "http: FAILURE " + address + "/pdir.htm () " + test::CurlErrorText(CURLE_COULDNT_CONNECT);
    // Set to the opposite of what the other failure tests expect, so that a failed call which
    // resets the flag to false is noticed too.
    form_.isSpa50x = true;
    EXPECT_FALSE(Fetch(address));
    EXPECT_FALSE(Push(address));
    ASSERT_EQ(log_.size(), 4u);
    for (size_t i : {0u, 2u}) {
        EXPECT_EQ(log_[i], FetchLine(address));
        // rfind with position 0 can match at the start only, which makes this a prefix test;
        // whatever detail follows the curl text is left free and printed on failure.
        EXPECT_EQ(log_[i + 1].rfind(failure, 0), 0u) << log_[i + 1];
    }
    EXPECT_TRUE(StateUnchanged(true));
}

TEST_F(PhonebookLinkTest, ABrokenPageChangesNothing) {
    struct Case {
        const char* fault;
        const char* secondLine;  // nullptr: the start line only
    };
    const std::vector<Case> cases = {
        {"reset-mid-body", "http: FAILURE "}, {"huge", "http: FAILURE "},
        {"garbage", "http: FAILURE "},        {"empty-body", nullptr},
        {"not-found", "Cannot read 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        log_.clear();
        PhoneSimProcess sim(kSim, {"--fault", c.fault, "--directory", phoneFile_.string()});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Fetch(sim.Address()));
        EXPECT_FALSE(Push(sim.Address()));
        // The limit covers both calls together: a page that is cut off or far too large must end
        // in an error, not in a long wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        // Fetch and push fail alike, with two lines each, or with the start line alone for the
        // empty body: 4 or 2 in all.
        ASSERT_EQ(log_.size(), c.secondLine ? 4u : 2u);
        EXPECT_EQ(log_[0], FetchLine(sim.Address()));
        if (c.secondLine) {
            EXPECT_EQ(log_[1].rfind(c.secondLine, 0), 0u) << log_[1];
        }
        // This holds for "Cannot read 1" as well: reading stops at the first entry, before any
        // field name has been renewed.
        EXPECT_TRUE(StateUnchanged(false));
    }
}

// A directory page of the SPA922 simulator with the row of entry `missing` left out.
std::string PageWithout(int missing) {
    PhonebookGrid entries;
    entries.SetCell(1, 1, "Receptie");
    entries.SetCell(2, 1, "200");
    std::string page = sim::RenderDirectoryPage(sim::Model::Spa922, entries);
    const std::string marker = "<tr><td>" + std::to_string(missing) + ".<td>";
    const auto at = page.find(marker);
    // Removes the row up to and including its line break, which relies on the page giving each row
    // a line of its own. A number the page does not have leaves at as npos, and erase then throws
    // out_of_range.
    page.erase(at, page.find('\n', at) + 1 - at);
    return page;
}

TEST_F(PhonebookLinkTest, MissingMarkerStopsTheWriteBeforeAnyPost) {
    // The second reply is there so that a wrongly sent post would be accepted and counted instead
    // of failing on its own.
    RawListener phone({RawScript{test::HttpReply("HTTP/1.0 200 OK", PageWithout(57))},
                       RawScript{test::HttpReply("HTTP/1.0 200 OK", "saved")}});
    EXPECT_FALSE(Push(phone.Address()));
    EXPECT_EQ(log_, (Lines{FetchLine(phone.Address()), "Cannot read 57"}));
    ASSERT_TRUE(phone.WaitForRequests(1, std::chrono::seconds(5)));
    // A stray post would come shortly after the first request. Without this pause the count could
    // be taken too early and pass by luck.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(phone.Connections(), 1u);
    EXPECT_EQ(phone.Request(0).rfind("GET /pdir.htm HTTP/1.0\r\n", 0), 0u);
    // The names-only read renewed the field names before the gap and nothing else.
    for (int n = 1; n <= 100; ++n) {
        // The gap is at 57, so entries 1 to 56 have the page's names and 57 to 100 still have the
        // sentinel.
        const std::string expected = n < 57 ? sim::FieldName(sim::Model::Spa922, n) : kSentinel;
        EXPECT_EQ(form_.fieldNames[static_cast<size_t>(n)], expected) << n;
        EXPECT_EQ(grid_.Cell(1, n), kSentinel);
    }

    log_.clear();
    EXPECT_FALSE(Fetch(phone.Address()));  // the second script answers the fetch
    // The reply body is just "saved", which has no row for entry 1, so the read stops there.
    EXPECT_EQ(log_, (Lines{FetchLine(phone.Address()), "Cannot read 1"}));
}

// The answer is the telephone's text: what would steer a terminal (a title, a screen clear,
// colours, a bell, a NUL) reaches the log escaped, and a long answer only by its start.
TEST_F(PhonebookLinkTest, TheAnswerToThePostDecidesTheOutcome) {
    struct Case {
        const char* what;
        std::string reply;
        bool saved;
        Lines tail;  // log lines after the post line
    };
    const std::string errorPage = "<html><body>500 Internal Server Error</body></html>";
    // Exactly as long as the log allows, so it is logged whole. One byte more is cut and gets the
    // full length appended, here 2001 bytes.
    const std::string atBound(kLoggedAnswerBytes, 'y');
    const std::string big(8 << 20, 'x');
    // Saved means a status from 200 to 299 and a body that is not empty; 300 and 399 mark the ends
    // of the refused redirects. A CR LF pair stays as it is, while a lone CR is escaped. The
    // terminal text is built with its length, 33, because it holds a NUL that would otherwise end
    // the string early.
    const std::vector<Case> cases = {
        {"saved",
         test::HttpReply("HTTP/1.0 200 OK", "Opgeslagen\r\nklaar"),
         true,
         {"Opgeslagen\r\nklaar"}},
        {"redirect with a body",
         test::HttpReply("HTTP/1.0 302 Found", "moved"),
         false,
         {"ERROR: moved", "Not saved!"}},
        {"first redirect status",
         test::HttpReply("HTTP/1.0 300 Multiple Choices", "pick"),
         false,
         {"ERROR: pick", "Not saved!"}},
        {"last redirect status",
         test::HttpReply("HTTP/1.0 399 Odd", "odd"),
         false,
         {"ERROR: odd", "Not saved!"}},
        {"last success status", test::HttpReply("HTTP/1.0 299 Odd", "fine"), true, {"fine"}},
        {"empty body", test::HttpReply("HTTP/1.0 200 OK", ""), false, {"ERROR: ", "Not saved!"}},
        {"error status",
         test::HttpReply("HTTP/1.0 500 Internal Server Error", errorPage),
         false,
         {"ERROR: " + errorPage, "Not saved!"}},
        {"not found",
         test::HttpReply("HTTP/1.0 404 Not Found", "nope"),
         false,
         {"ERROR: nope", "Not saved!"}},
        {"terminal controls",
         test::HttpReply("HTTP/1.0 200 OK",
                         std::string("ok\x1b]0;owned\x07\x1b[2J\0\rquillet-cli: x\x7f", 33)),
         true,
         {"ok\\x1B]0;owned\\x07\\x1B[2J\\x00\\x0Dquillet-cli: x\\x7F"}},
        {"refused with controls",
         test::HttpReply("HTTP/1.0 500 Error", "bad\x1b[31m"),
         false,
         {"ERROR: bad\\x1B[31m", "Not saved!"}},
        {"at the bound", test::HttpReply("HTTP/1.0 200 OK", atBound), true, {atBound}},
        {"one past the bound",
         test::HttpReply("HTTP/1.0 200 OK", atBound + "z"),
         true,
         {atBound + "... (2001 bytes)"}},
        {"8 MiB without a line break",
         test::HttpReply("HTTP/1.0 200 OK", big),
         true,
         {big.substr(0, kLoggedAnswerBytes) + "... (8388608 bytes)"}},
    };
    const std::string page = sim::RenderDirectoryPage(sim::Model::Spa922, FullGrid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        RawListener phone(
            {RawScript{test::HttpReply("HTTP/1.0 200 OK", page)}, RawScript{c.reply}});
        grid_ = FullGrid();
        EXPECT_EQ(Push(phone.Address()), c.saved);
        // These three lines are the same for all replies, since the outcome is not known until the
        // post has been answered.
        Lines expected = {FetchLine(phone.Address()), kHiddenEntryLine,
                          PostLine(phone.Address(), "/pdir.spa")};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(log_, expected);

        ASSERT_TRUE(phone.WaitForRequests(2, std::chrono::seconds(5)));
        const std::string post = phone.Request(1);
        // Must be built after the push: until then the form's field names are the sentinel or
        // those of the previous case. The push has filled them from the page, so this is the body
        // it should have sent.
        const std::string body = BuildFormBody(FullGrid(), form_.fieldNames);
        EXPECT_EQ(post.rfind("POST /pdir.spa HTTP/1.0\r\n", 0), 0u);
        EXPECT_NE(post.find("\r\nReferer: http://" + phone.Address() + "/pdir.htm\r\n"),
                  std::string::npos);
        // The body ends the request, so comparing the last body.size() bytes checks it without
        // parsing the headers.
        EXPECT_EQ(post.substr(post.size() - body.size()), body);
    }
}

TEST_F(PhonebookLinkTest, ErrorStatusFromTheSimulatedTelephoneIsNotSaved) {
    PhoneSimProcess sim(kSim, {"--fault", "post-error", "--directory", phoneFile_.string()});
    grid_ = FullGrid();
    EXPECT_FALSE(Push(sim.Address()));
    ASSERT_EQ(log_.size(), 5u);
    EXPECT_EQ(log_[1], kHiddenEntryLine);
    EXPECT_EQ(log_[2], PostLine(sim.Address(), "/pdir.spa"));
    EXPECT_EQ(log_[3].rfind("ERROR: <html>", 0), 0u);
    EXPECT_NE(log_[3].find("500 Internal Server Error"), std::string::npos);
    EXPECT_EQ(log_[4], "Not saved!");
    const PhonebookGrid stored = PhoneContents();
    // The sample's own first entry is still there; had the refused post been stored, this would be
    // the full grid's "Zo\xeb Brouwer 1".
    EXPECT_EQ(stored.Cell(1, 1), "Receptie");
}

TEST_F(PhonebookLinkTest, AnEntryWithoutFieldNameStopsTheWriteBeforeAnyPost) {
    const std::string fieldName = sim::FieldName(sim::Model::Spa922, 7);
    // What stands in the input of entry 7 instead of its name attribute.
    for (const std::string& instead : {std::string("name=\"\""), "id=\"" + fieldName + "\"",
                                       "data-name=\"" + fieldName + "\""}) {
        SCOPED_TRACE(instead);
        std::string page = sim::RenderDirectoryPage(sim::Model::Spa922, FullGrid());
        const std::string named = "name=\"" + fieldName + "\"";
        page.replace(page.find(named), named.size(), instead);
        RawListener phone({RawScript{test::HttpReply("HTTP/1.0 200 OK", page)},
                           RawScript{test::HttpReply("HTTP/1.0 200 OK", "saved")}});
        grid_ = FullGrid();
        log_.clear();
        EXPECT_FALSE(Push(phone.Address()));
        // The full grid also has data in entry 100, yet its warning is absent: the missing field
        // name is found before the entries are checked.
        EXPECT_EQ(log_, (Lines{FetchLine(phone.Address()),
                               "The directory page gives entry 7 no field name: nothing sent",
                               "Not saved!"}));
        ASSERT_TRUE(phone.WaitForRequests(1, std::chrono::seconds(5)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(phone.Connections(), 1u);
    }
}

// Entries the telephone will not keep as sent are named before the post, which still goes out.
TEST_F(PhonebookLinkTest, WriteNamesEveryEntryThatLosesDataThenWrites) {
    PhoneSimProcess sim(kSim, {"--directory", phoneFile_.string()});
    PhonebookGrid written;
    written.InitLayout();
    written.SetCell(1, 1, "Receptie");
    written.SetCell(2, 1, "200");
    written.SetCell(2, 3, "201");       // number without a name
    written.SetCell(1, 5, "Jan;Piet");  // the telephone cuts at ";"
    written.SetCell(2, 5, "202");
    written.SetCell(1, 7, "Receptie");  // a duplicate only warns: no line
    written.SetCell(2, 7, "200");
    grid_ = written;

    ASSERT_TRUE(Push(sim.Address()));
    ASSERT_EQ(log_.size(), 5u);
    // The fifth line is the telephone's answer and is not compared. Warnings come in entry order,
    // and entry 7, which repeats entry 1, adds none.
    EXPECT_EQ(Lines(log_.begin(), log_.begin() + 4),
              (Lines{FetchLine(sim.Address()), "WARNING: entry 3: number without a name",
                     "WARNING: entry 5: name holds \";\" (the telephone cuts the name there)",
                     PostLine(sim.Address(), "/pdir.spa")}));
    const PhonebookGrid stored = PhoneContents();
    // The duplicate is sent and kept like any other entry.
    EXPECT_EQ(stored.Cell(1, 7), "Receptie");
    EXPECT_EQ(stored.Cell(2, 7), "200");
}

}  // namespace
}  // namespace quillet::e2e
