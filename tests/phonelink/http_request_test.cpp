// SPDX-License-Identifier: GPL-3.0-or-later
#include "phonelink/http_request.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/curl_error_text.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using namespace std::chrono_literals;
using test::CurlErrorText;
using test::HttpReply;
using test::RawListener;
using test::RawScript;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr auto kLongStall = 20s;

struct Outcome {
    bool ok = false;
    std::string response;
    long status = -1;
    std::vector<std::string> log;
    std::chrono::milliseconds elapsed{0};
};

Outcome Request(const std::string& url, const std::string& body = "",
                const std::string& options = "", std::string response = "",
                std::function<void()> processEvents = {}) {
    Outcome out;
    HttpContext ctx{[&](const std::string& line) { out.log.push_back(line); },
                    std::move(processEvents)};
    const auto start = std::chrono::steady_clock::now();
    out.ok = HttpRequest(ctx, url, body, options, response, &out.status);
    out.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    out.response = response;
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(HttpRequestWire, GetSendsExactRequestAndReturnsBody) {
    RawListener phone({{HttpReply("HTTP/1.0 200 OK", "<html>page</html>")}});
    const std::string url = phone.Address() + "/pdir.htm";
    const Outcome out = Request(url);

    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.response, "<html>page</html>");
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.log, std::vector<std::string>{"http: (" + std::to_string(phone.Port()) + ") " +
                                                url + " header: "});
    EXPECT_EQ(phone.Request(),
              "GET /pdir.htm HTTP/1.0\r\n"
              "Host: " +
                  phone.Address() +
                  "\r\n"
                  "Accept: */*\r\n"
                  "Pragma: no-cache\r\n"
                  "\r\n");
}

TEST(HttpRequestWire, RequestLineAndHeadersFollowTheOptions) {
    struct Case {
        const char* name;
        std::string path;  // appended to the address
        std::string body;
        std::string options;
        std::string expected;  // with HOST standing for the Host header's value
    };
    const Case cases[] = {
        {"default post", "/pdir.spa", "a=1&b=%20x", "",
         "POST /pdir.spa HTTP/1.0\r\nHost: HOST\r\nAccept: */*\r\nPragma: no-cache\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 10\r\n\r\n"
         "a=1&b=%20x"},
        {"post with every header option", "/pdir.csc", std::string("x\0y", 3),
         "agent=Quillet/1<cr>Referer=http://phone/pdir.htm<cr>accept=text/html<cr>"
         "content-type=text/plain; charset=windows-1252<cr>USE-CACHE=yes",
         "POST /pdir.csc HTTP/1.0\r\nHost: HOST\r\nUser-Agent: Quillet/1\r\n"
         "Referer: http://phone/pdir.htm\r\nAccept: text/html\r\n"
         "Content-Type: text/plain; charset=windows-1252\r\nContent-Length: 3\r\n\r\n" +
             std::string("x\0y", 3)},
        {"cache without pragma", "/pdir.htm", "", "USE-CACHE=1",
         "GET /pdir.htm HTTP/1.0\r\nHost: HOST\r\nAccept: */*\r\n\r\n"},
        {"pragma asked for", "/pdir.htm", "", "USE-CACHE=1<cr>PRAGMA_NOCACHE=yes",
         "GET /pdir.htm HTTP/1.0\r\nHost: HOST\r\nAccept: */*\r\nPragma: no-cache\r\n\r\n"},
        {"no path", "", "", "",
         "GET / HTTP/1.0\r\nHost: HOST\r\nAccept: */*\r\nPragma: no-cache\r\n\r\n"},
        {"path kept as given", "//a/../b?x=1", "", "",
         "GET //a/../b?x=1 HTTP/1.0\r\nHost: HOST\r\nAccept: */*\r\nPragma: no-cache\r\n\r\n"},
    };
    for (const auto& c : cases) {
        RawListener phone({{HttpReply("HTTP/1.0 200 OK", "ok")}});
        const Outcome out = Request("http://" + phone.Address() + c.path, c.body, c.options);
        EXPECT_TRUE(out.ok) << c.name;
        std::string expected = c.expected;
        expected.replace(expected.find("HOST"), 4, phone.Address());
        EXPECT_EQ(phone.Request(), expected) << c.name;
    }
}

TEST(HttpRequestWire, CredentialsAnswerTheServersChallengeOnly) {
    struct Case {
        const char* challenge;
        const char* authorization;  // expected start of the second request's header
    };
    const Case cases[] = {
        {"WWW-Authenticate: Basic realm=\"phone\"\r\n",
         "Authorization: Basic YWRtaW46czNjcmV0\r\n"},
        {"WWW-Authenticate: Digest realm=\"phone\", nonce=\"abc123\", qop=\"auth\"\r\n",
         "Authorization: Digest username=\"admin\""},
    };
    for (const auto& c : cases) {
        RawListener phone({{HttpReply("HTTP/1.0 401 Unauthorized", "denied", c.challenge)},
                           {HttpReply("HTTP/1.0 200 OK", "directory")}});
        const Outcome out = Request(phone.Address() + "/pdir.htm", "",
                                    "username=admin<cr>password=s3cret<cr>timeout=2000");
        EXPECT_TRUE(out.ok) << c.challenge;
        EXPECT_EQ(out.response, "directory") << c.challenge;
        EXPECT_EQ(out.status, 200);
        ASSERT_EQ(phone.Connections(), 2u) << c.challenge;
        EXPECT_EQ(phone.Request(0).find("Authorization"), std::string::npos);
        EXPECT_NE(phone.Request(1).find(c.authorization), std::string::npos) << phone.Request(1);
        EXPECT_EQ(Joined(out.log).find("s3cret"), std::string::npos) << Joined(out.log);
        EXPECT_NE(Joined(out.log).find("username=admin\r\ntimeout=2000\r\n"), std::string::npos);
    }
}

TEST(HttpRequestWire, NoAuthLeavesTheChallengeUnanswered) {
    RawListener phone({{HttpReply("HTTP/1.0 401 Unauthorized", "denied",
                                  "WWW-Authenticate: Basic realm=\"phone\"\r\n")}});
    const Outcome out = Request(phone.Address() + "/pdir.htm", "",
                                "username=admin<cr>password=s3cret<cr>NO_AUTH=yes");
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.response, "denied");
    EXPECT_EQ(out.status, 401);
    EXPECT_EQ(phone.Connections(), 1u);
}

TEST(HttpRequestWire, SecureOptionAndHttpsSpeakTls) {
    for (const bool byScheme : {false, true}) {
        RawListener phone({{"HTTP/1.0 200 OK\r\n\r\nplain"}});
        const std::string url = (byScheme ? "https://" : "") + phone.Address() + "/pdir.htm";
        const Outcome out =
            Request(url, "", byScheme ? "timeout=500" : "SECURE=yes<cr>timeout=500");
        EXPECT_FALSE(out.ok);
        ASSERT_TRUE(phone.WaitForRequests(1, 2s));
        const std::string hello = phone.Request();
        ASSERT_GE(hello.size(), 2u);
        EXPECT_EQ(hello.substr(0, 2), "\x16\x03");  // a TLS handshake record
        ASSERT_EQ(out.log.size(), 2u);
        EXPECT_EQ(out.log[1].rfind("http: FAILURE " + url + " (500) Error: ", 0), 0u) << out.log[1];
        if (byScheme) {
            EXPECT_NE(out.log[0].find("SECURE=YES\r\n"), std::string::npos);
        }
    }
}

TEST(HttpRequestResult, StatusIsNotExaminedButAnEmptyBodyFails) {
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        const char* response;
        long status;
    };
    const Case cases[] = {
        {"page", HttpReply("HTTP/1.0 200 OK", "abc"), true, "abc", 200},
        {"error page with body", HttpReply("HTTP/1.0 404 Not Found", "no such page"), true,
         "no such page", 404},
        {"redirect not followed", HttpReply("HTTP/1.0 302 Found", "moved", "Location: /x\r\n"),
         true, "moved", 302},
        {"empty body", HttpReply("HTTP/1.0 200 OK", ""), false, "", 200},
        {"empty body without length", HttpReply("HTTP/1.0 200 OK", "", "", -2), false, "", 200},
        {"body ended by close", HttpReply("HTTP/1.0 200 OK", "until close", "", -2), true,
         "until close", 200},
    };
    for (const auto& c : cases) {
        RawListener phone({{c.reply}});
        const Outcome out = Request(phone.Address() + "/pdir.htm", "", "", "left by caller");
        EXPECT_EQ(out.ok, c.ok) << c.name;
        EXPECT_EQ(out.response, c.response) << c.name;
        EXPECT_EQ(out.status, c.status) << c.name;
        EXPECT_EQ(out.log.size(), 1u) << c.name << "\n" << Joined(out.log);
        EXPECT_EQ(phone.Connections(), 1u) << c.name;
    }
}

TEST(HttpRequestFailure, RefusedPortLogsStartAndFailureLines) {
    const test::RefusingPort refusing;
    const std::string url = refusing.Address() + "/pdir.htm";
    struct Case {
        std::string options;
        std::string bracket;
        std::string header;
    };
    const Case cases[] = {
        {"", "", ""},
        {"timeout=abc", "abc", "timeout=abc\r\n"},
        {"Timeout=500<cr>password=hidden", "500", "Timeout=500\r\n"},
    };
    for (const auto& c : cases) {
        const Outcome out = Request(url, "", c.options, "left by caller");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.response, "");
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.log,
                  (std::vector<std::string>{"http: (" + std::to_string(refusing.Port()) + ") " +
                                                url + " header: " + c.header,
                                            "http: FAILURE " + url + " (" + c.bracket + ") " +
                                                CurlErrorText(CURLE_COULDNT_CONNECT)}));
    }
}

TEST(HttpRequestFailure, BadHostFailsAtTheConnectionAndKeepsTheResponse) {
    const Outcome out = Request("bad host/pdir.htm", "", "", "left by caller");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.response, "left by caller");
    ASSERT_EQ(out.log.size(), 2u);
    EXPECT_EQ(out.log[1], "Error establish connection: " + CurlErrorText(CURLE_URL_MALFORMAT));
}

TEST(HttpRequestFailure, StallsResetsAndShortBodiesFailWithinTheTimeout) {
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n";
    const std::string full = head + std::string(100, 'x');
    struct Case {
        const char* name;
        RawScript script;
        std::string error;
    };
    const Case cases[] = {
        {"stall before headers", {full, kLongStall}, CurlErrorText(CURLE_OPERATION_TIMEDOUT)},
        {"stall mid-body",
         {full, 0ms, head.size() + 10, kLongStall},
         CurlErrorText(CURLE_OPERATION_TIMEDOUT)},
        {"reset mid-body",
         {full, 0ms, head.size() + 10, 100ms, 0, 0ms, true},
         CurlErrorText(CURLE_RECV_ERROR)},
        {"cut short", {head + "only ten b"}, CurlErrorText(CURLE_PARTIAL_FILE)},
        {"garbage", {"this is not HTTP at all\r\n\r\n"}, CurlErrorText(CURLE_UNSUPPORTED_PROTOCOL)},
    };
    for (const auto& c : cases) {
        RawListener phone({c.script});
        const std::string url = phone.Address() + "/pdir.htm";
        const Outcome out = Request(url, "", "timeout=500", "left by caller");
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_EQ(out.response, "") << c.name;
        EXPECT_LT(out.elapsed, 2500ms) << c.name;
        ASSERT_EQ(out.log.size(), 2u) << c.name << "\n" << Joined(out.log);
        EXPECT_EQ(out.log[1].rfind("http: FAILURE " + url + " (500) " + c.error, 0), 0u)
            << c.name << ": " << out.log[1];
    }
}

TEST(HttpRequestFailure, TextBodyIsBoundedTo16MiB) {
    constexpr size_t kLimit = 16 * 1024 * 1024;
    struct Case {
        const char* name;
        size_t size;
        long long contentLength;  // -2: none, -1: the real size
        bool ok;
    };
    const Case cases[] = {
        {"announced too large", kLimit + 1, -1, false},
        {"too large without length", kLimit + 1, -2, false},
        {"exactly the limit", kLimit, -2, true},
    };
    for (const auto& c : cases) {
        RawListener phone(
            {{HttpReply("HTTP/1.0 200 OK", std::string(c.size, 'z'), "", c.contentLength)}});
        const std::string url = phone.Address() + "/big";
        const Outcome out = Request(url, "", "timeout=5000");
        EXPECT_EQ(out.ok, c.ok) << c.name;
        EXPECT_EQ(out.response.size(), c.ok ? c.size : 0u) << c.name;
        if (!c.ok) {
            ASSERT_EQ(out.log.size(), 2u) << c.name;
            EXPECT_EQ(out.log[1],
                      "http: FAILURE " + url + " (5000) " + CurlErrorText(CURLE_FILESIZE_EXCEEDED));
        }
    }
}

TEST(HttpRequestProgress, ProcessEventsRunsDuringASlowTransfer) {
    const std::string body(50, 'p');
    RawScript slow{HttpReply("HTTP/1.0 200 OK", body)};
    slow.pieceSize = 10;
    slow.pieceGap = 150ms;  // each gap shorter than the time-out: a slow line, not a stall
    RawListener phone({slow});
    int calls = 0;
    const Outcome out =
        Request(phone.Address() + "/pdir.htm", "", "timeout=1000", "", [&] { ++calls; });
    EXPECT_TRUE(out.ok) << Joined(out.log);
    EXPECT_EQ(out.response.substr(out.response.size() - body.size()), body);
    EXPECT_GE(calls, 3);
}

TEST(HttpRequestProgress, ErrorsRaisedByTheHookEndTheRequest) {
    RawScript slow{HttpReply("HTTP/1.0 200 OK", "abc"), 300ms};
    {
        RawListener phone({slow});
        const Outcome out = Request(phone.Address() + "/x", "", "", "",
                                    [] { throw std::runtime_error("window gone"); });
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.log.size(), 1u) << Joined(out.log);  // quietly, without a failure line
    }
    {
        RawListener phone({slow});
        EXPECT_THROW(Request(phone.Address() + "/x", "", "", "", [] { throw 42; }), int);
    }
}

TEST(HttpRequestFile, BodyGoesToTheFileWhenWhole) {
    TempDir dir;
    const auto file = dir / "page.htm";
    struct Case {
        const char* name;
        RawScript script;
        bool ok;
        bool failureLine;
        const char* content;  // nullptr: the old content stays
    };
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\n";
    const Case cases[] = {
        {"whole body", {HttpReply("HTTP/1.0 200 OK", "file bytes")}, true, false, "file bytes"},
        {"empty announced body", {HttpReply("HTTP/1.0 200 OK", "")}, true, false, ""},
        {"without length", {HttpReply("HTTP/1.0 200 OK", "free", "", -2)}, true, false, "free"},
        {"cut short", {head + "ten bytes."}, false, true, nullptr},
        {"stall before headers", {head, kLongStall}, false, true, "old content"},
    };
    for (const auto& c : cases) {
        WriteFileBytes(file, "old content");
        RawListener phone({c.script});
        const Outcome out =
            Request(phone.Address() + "/pdir.htm", "", "timeout=500<cr>TOFILE=" + file.string());
        EXPECT_EQ(out.ok, c.ok) << c.name;
        EXPECT_EQ(out.response, "") << c.name;
        EXPECT_EQ(out.log.size(), c.failureLine ? 2u : 1u) << c.name << "\n" << Joined(out.log);
        if (c.content) {
            EXPECT_EQ(ReadFileBytes(file), c.content) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(file)) << c.name;  // no truncated file stays
        }
    }
}

TEST(HttpRequestFile, UnwritableFileIsAFailure) {
    TempDir dir;
    const auto file = dir / "missing-folder" / "page.htm";
    RawListener phone({{HttpReply("HTTP/1.0 200 OK", "data")}});
    const std::string url = phone.Address() + "/pdir.htm";
    const Outcome out = Request(url, "", "TOFILE=" + file.string());
    EXPECT_FALSE(out.ok);
    ASSERT_EQ(out.log.size(), 2u);
    EXPECT_EQ(out.log[1], "http: FAILURE " + url + " () " + CurlErrorText(CURLE_WRITE_ERROR));
}

}  // namespace
}  // namespace quillet
