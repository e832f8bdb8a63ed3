// SPDX-License-Identifier: GPL-3.0-or-later
// The fault matrix, continued: peers that never finish, addresses that must not be used, and
// pages that only a careful reader gets right, through the engine and through quillet-cli.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "faults/fault_support.hpp"
#include "phonelink/http_request.hpp"
#include "support/curl_error_text.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using namespace faults;
using test::PhoneSimProcess;
using test::RawListener;
using test::RawScript;
using test::TempDir;

// Peers that keep sending, too slowly for the page ever to end: each is cut off with the send
// step's failure line by twice the time-out at the latest.

// Runs a request for path against address with the time-out and checks that it fails in time.
void ExpectCutOffInTime(const std::string& address, const std::string& path, int timeoutMs) {
    const std::string options = "timeout=" + std::to_string(timeoutMs);
    const std::string body = "x1=n%3DJan%3Bp%3D201";
    const bool post = path == "/pdir.spa";
    Lines log;
    HttpContext ctx;
    ctx.log = [&log](const std::string& line) { log.push_back(line); };
    std::string response;
    const auto start = Clock::now();
    const bool ok = HttpRequest(ctx, address + path, post ? body : "", options, response);
    const auto elapsed = Clock::now() - start;

    EXPECT_FALSE(ok);
    EXPECT_EQ(response, "");
    EXPECT_LT(elapsed, std::chrono::milliseconds(2 * timeoutMs + 1000));
    EXPECT_EQ(
        log,
        (Lines{StartLine(address, path, options + "\r\n"),
               FailureLine(address, path, std::to_string(timeoutMs), CURLE_OPERATION_TIMEDOUT)}));
}

// One case per fault and page, each waiting out its own time-out, so that they run side by side.
class NeverFinishingPeer
    : public testing::TestWithParam<std::tuple<std::string /*fault*/, std::string /*path*/>> {};

TEST_P(NeverFinishingPeer, IsCutOffByTwiceTheTimeOut) {
    const auto [fault, path] = GetParam();
    // Longer than the simulator's one-second trickle, so no single gap is a stall.
    constexpr int kLongTimeoutMs = 1500;
    TempDir dir;
    PhoneSimProcess sim(kSim, {"--fault", fault}, (dir.path() / "sim.err").string());
    ExpectCutOffInTime(sim.Address(), path, kLongTimeoutMs);
    EXPECT_EQ(sim.Stop(), 0);
}

// "endless_headers_fetch": the fault, then the page asked for (the directory or its form).
std::string CaseName(const testing::TestParamInfo<NeverFinishingPeer::ParamType>& info) {
    std::string name = std::get<0>(info.param);
    std::replace(name.begin(), name.end(), '-', '_');
    return name + "_" + PageCaseName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(FaultMatrixTest, NeverFinishingPeer,
                         testing::Combine(testing::Values(std::string("trickle"),
                                                          std::string("endless-headers"),
                                                          std::string("endless-continue")),
                                          testing::ValuesIn(kPages)),
                         CaseName);

TEST(FaultMatrixTest, ABodyTrickledFasterThanAStallEndsAtTheDeadline) {
    // A byte every 200 ms keeps the stall check content; only the deadline ends the request.
    test::RawScript trickle;
    trickle.reply = test::HttpReply("HTTP/1.0 200 OK", std::string(1000, 'x'));
    trickle.sendFirst = 40;
    trickle.pieceSize = 1;
    trickle.pieceGap = std::chrono::milliseconds(200);
    test::RawListener listener({trickle});
    for (const std::string& path : kPages) {
        SCOPED_TRACE(path);
        const auto start = Clock::now();
        ExpectCutOffInTime(listener.Address(), path, kTimeoutMs);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2 * kTimeoutMs - 100));
    }
}

// A fault mode can start on the port a telephone has just left, connections still in TIME_WAIT.
TEST(FaultMatrixTest, FaultModeStartsOnAPortJustUsed) {
    TempDir dir;
    int port = 0;
    {
        PhoneSimProcess sim(kSim, {}, (dir.path() / "sim.err").string());
        port = sim.Port();
        Lines log;
        HttpContext ctx;
        ctx.log = [&log](const std::string& line) { log.push_back(line); };
        std::string page;
        ASSERT_TRUE(HttpRequest(ctx, sim.Address() + "/pdir.htm", "", "", page));
        EXPECT_EQ(sim.Stop(), 0);
    }
    for (const char* fault : {"trickle", "stall", "empty-body"}) {
        SCOPED_TRACE(fault);
        PhoneSimProcess again(kSim, {"--fault", fault, "--port", std::to_string(port)},
                              (dir.path() / "sim.err").string());
        EXPECT_EQ(again.Port(), port);
        EXPECT_EQ(again.Stop(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// What quillet-cli says when an address cannot be used or a page is no directory page.

// An SPA922 directory page with field names x1..x100 and empty entries; inputs holds the whole
// <input ...> text of the entries that differ.
std::string DirectoryPage(const std::map<int, std::string>& inputs) {
    std::string page =
        "<html><head><title>SPA922 Personal Directory</title></head><body>\n"
        "<form action=\"pdir.spa\" method=\"POST\"><table>\n";
    for (int n = 1; n <= 100; ++n) {
        const auto own = inputs.find(n);
        page += "<tr><td>" + std::to_string(n) + ".<td>" +
                (own != inputs.end()
                     ? own->second
                     : "<input name=\"x" + std::to_string(n) + "\" value=\"\" maxlength=63>") +
                "\n";
    }
    return page + "</table></form></body></html>\n";
}

TEST(FaultMatrixTest, CliSaysWhyAnAddressOrAPageCannotBeUsed) {
    const test::RefusingPort refusing;
    const std::string unused = refusing.Address();
    RawListener notADirectory({RawScript{test::HttpReply("HTTP/1.0 200 OK", "<html>hi</html>")}});
    const std::string plain = notADirectory.Address();
    RawListener unnamed({RawScript{
        test::HttpReply("HTTP/1.0 200 OK", DirectoryPage({{7, "<input name=\"\" value=\"\">"}}))}});
    const std::string page = unnamed.Address();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Lines err;
    };
    const std::vector<Case> cases = {
        {"port out of range",
         {"fetch", "127.0.0.1:83555"},
         {StartLine("127.0.0.1:83555", "/pdir.htm"),
          "Error establish connection: " + test::CurlErrorText(CURLE_URL_MALFORMAT),
          "quillet-cli: the address 127.0.0.1:83555 cannot be used: port 83555 is not "
          "from 1 to 65535; nothing was sent"}},
        {"password in the address",
         {"fetch", "admin:Geheim42@" + unused},
         {"quillet-cli: warning: the password in the address is visible to other users in the "
          "process list; use --user with QUILLET_PASSWORD, or --netrc",
          "http: (" + unused.substr(10) + ") admin:***@" + unused +
              "/pdir.htm header: username=admin\r\n",
          FailureLine("admin:***@" + unused, "/pdir.htm", "", CURLE_COULDNT_CONNECT),
          "quillet-cli: the telephone at admin:***@" + unused +
              " refused the connection or is out of reach"}},
        {"not a directory page",
         {"fetch", plain},
         {StartLine(plain, "/pdir.htm"), "Cannot read 1",
          "quillet-cli: the telephone at " + plain + " sent no directory page that can be used"}},
        {"an entry without field name",
         {"push", page},
         {StartLine(page, "/pdir.htm"),
          "The directory page gives entry 7 no field name: nothing sent", "Not saved!",
          "quillet-cli: the telephone at " + page + " sent no directory page that can be used"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const CliRun run = RunCli(c.args, dir.path(), kAtOnce + kSlack);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, Joined(c.err));
        EXPECT_EQ(run.err.find("Geheim42"), std::string::npos);
    }
    EXPECT_EQ(unnamed.Connections(), 1u) << "nothing may be posted";
}

// Pages that a careless reader turns into lost or shifted entries: a fetch through the tool
// prints exactly the entries, and a push sends them back to the right form.
TEST(FaultMatrixTest, HostilePageEntriesComeBackWhole) {
    struct Entry {
        const char* what;
        std::string input;   // the entry's <input ...> on the page
        std::string row;     // the printed row
        std::string posted;  // the posted field
    };
    const std::vector<Entry> entries = {
        {"CR LF in a name", "<input name=\"x1\" value=\"n=Jan\r\nJansen;p=201\">",
         "1;Jan  Jansen;201", "x1=n%3DJan++Jansen%3Bp%3D201"},
        {"a character reference", "<input name=\"x2\" value=\"n=A&amp;B;p=1\">", "2;A&B;1",
         "x2=n%3DA%26B%3Bp%3D1"},
        {"unquoted attributes", "<input name=x3 value=n=Piet;p=3 maxlength=63>", "3;Piet;3",
         "x3=n%3DPiet%3Bp%3D3"},
        {"single quotes", "<input name='x4' value='n=Kees;p=4'>", "4;Kees;4",
         "x4=n%3DKees%3Bp%3D4"},
        {"another model's name in a name", "<input name=\"x5\" value=\"n=SPA502G reserve;p=5\">",
         "5;SPA502G reserve;5", "x5=n%3DSPA502G+reserve%3Bp%3D5"},
        {"p= inside a name", "<input name=\"x6\" value=\"n=Ap=1;p=2\">", "6;Ap=1;2",
         "x6=n%3DAp%3D1%3Bp%3D2"},
    };
    std::map<int, std::string> inputs;
    for (size_t i = 0; i < entries.size(); ++i) inputs[static_cast<int>(i) + 1] = entries[i].input;
    const std::string page = test::HttpReply("HTTP/1.0 200 OK", DirectoryPage(inputs));
    RawListener phone(
        {RawScript{page}, RawScript{page}, RawScript{test::HttpReply("HTTP/1.0 200 OK", "saved")}});
    TempDir dir;
    const CliRun run = RunCli({"fetch", phone.Address(), "print", "push", phone.Address()},
                              dir.path(), kAtOnce + kSlack);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string expected;
    for (int n = 1; n <= 100; ++n) {
        expected += n <= static_cast<int>(entries.size())
                        ? entries[static_cast<size_t>(n) - 1].row + "\r\n"
                        : std::to_string(n) + ";;\r\n";
    }
    EXPECT_EQ(run.out, expected);
    ASSERT_TRUE(phone.WaitForRequests(3, std::chrono::seconds(5)));
    const std::string post = phone.Request(2);
    EXPECT_EQ(post.rfind("POST /pdir.spa HTTP/1.0\r\n", 0), 0u) << post.substr(0, 40);
    for (const auto& e : entries) {
        SCOPED_TRACE(e.what);
        EXPECT_NE(post.find(e.posted + "&"), std::string::npos);
    }
}

// A telephone page in another valid spelling is read, so the empty-write rule protects what it
// holds; an entry whose input cannot be read stops the push with "Cannot read", never "empty".
TEST(FaultMatrixTest, OtherSpellingsAreReadAndUnreadableInputsStopThePush) {
    const std::string longName(120, 'L');
    const std::string spelled = test::HttpReply(
        "HTTP/1.0 200 OK",
        DirectoryPage({{1, "<INPUT NAME=\"x1\" VALUE=\"n=Jan;p=201\">"},
                       {2, "<input name = \"x2\" value = \"n=Piet;p=202\">"},
                       {100, "<input name=\"x100\" value=\"n=" + longName + ";p=299\">"}}));
    const std::string unreadable =
        test::HttpReply("HTTP/1.0 200 OK", DirectoryPage({{5, "<input name=\"x5\">"}}));
    RawListener phone({RawScript{spelled}, RawScript{spelled}});
    RawListener broken({RawScript{unreadable}});
    TempDir dir;

    const CliRun fetched =
        RunCli({"fetch", phone.Address(), "print"}, dir.path(), kAtOnce + kSlack);
    EXPECT_EQ(fetched.exitStatus, 0) << fetched.err;
    EXPECT_TRUE(fetched.out.starts_with("1;Jan;201\r\n2;Piet;202\r\n3;;\r\n")) << fetched.out;
    EXPECT_TRUE(fetched.out.ends_with("100;" + longName + ";299\r\n"));

    const CliRun pushed = RunCli({"push", phone.Address()}, dir.path(), kAtOnce + kSlack);
    EXPECT_EQ(pushed.exitStatus, 1);
    EXPECT_NE(pushed.err.find("holds 3 entries and the directory to write is empty"),
              std::string::npos)
        << pushed.err;
    const CliRun stopped = RunCli({"push", broken.Address()}, dir.path(), kAtOnce + kSlack);
    EXPECT_EQ(stopped.exitStatus, 1);
    EXPECT_NE(stopped.err.find("\nCannot read 5\n"), std::string::npos) << stopped.err;
    EXPECT_EQ(phone.Connections(), 2u) << "nothing may be posted";
    EXPECT_EQ(broken.Connections(), 1u) << "nothing may be posted";
}

}  // namespace
}  // namespace quillet
