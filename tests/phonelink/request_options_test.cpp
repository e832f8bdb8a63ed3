// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/request_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/phone_address.hpp"

namespace quillet {
namespace {

using Lines = std::vector<std::string>;

TEST(RequestOptions, SplitsAtMarkersAndLineBreaks) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a=1<cr>b=2", {"a=1", "b=2"}},
        {"a=1<CR>b=2", {"a=1<CR>b=2"}},  // the marker is lower case only
        {"a=1<cr>", {"a=1"}},            // a break at the end adds no line
        {"a=1\r\nb=2\nc=3\rd=4", {"a=1", "b=2", "c=3", "d=4"}},
        {"a=1<cr>\nb=2", {"a=1", "b=2"}},  // marker + LF is one CR LF
        {"a=1<cr><cr>b=2", {"a=1", "", "b=2"}},
        {std::string("a=1<cr>b=2\0c=3", 14), {"a=1", "b=2"}},  // NUL ends the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestOptions(c.text).Lines(), c.lines) << c.text;
    }
}

TEST(RequestOptions, LooksUpNamesWithoutCaseFirstMatchWins) {
    const RequestOptions o("Timeout=500<cr>timeout=700<cr>empty=<cr>noequals<cr>x=a=b<cr>=v");
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"timeout", "500"}, {"TIMEOUT", "500"}, {"empty", ""}, {"noequals", ""},
        {"missing", ""},    {"x", "a=b"},       {"X", "a=b"},  {"", "v"},
    };
    for (const auto& c : cases) EXPECT_EQ(o.Value(c.name), c.value) << c.name;
}

TEST(RequestOptions, SetValueReplacesFirstMatchOrAppends) {
    RequestOptions o("secure=no<cr>a=1<cr>Secure=maybe");
    o.SetValue("SECURE", "YES");
    EXPECT_EQ(o.Lines(), (Lines{"SECURE=YES", "a=1", "Secure=maybe"}));

    RequestOptions appended("a=1");
    appended.SetValue("SECURE", "YES");
    EXPECT_EQ(appended.Lines(), (Lines{"a=1", "SECURE=YES"}));
}

TEST(RequestOptions, LogTextLeavesOutPasswordLines) {
    const RequestOptions o("username=admin<cr>password=s3cret<cr>PassWord=other<cr>timeout=5");
    EXPECT_EQ(o.LogText(), "username=admin\r\ntimeout=5\r\n");
    EXPECT_EQ(RequestOptions("").LogText(), "");
}

TEST(IsYes, AcceptsPiecesOfYesOnTrue1) {
    struct Case {
        const char* value;
        bool yes;
    };
    const Case cases[] = {
        {"yes", true},
        {"Y", true},
        {"on", true},
        {"True", true},
        {"1", true},
        {"ON", true},
        {"E", true},
        {"S", true},
        {"RUE", true},
        {"YESONTRUE1", true},
        {"sOnT", true},
        {"no", false},
        {"false", false},
        {"0", false},
        {"2", false},
        {" yes", false},
        {"yes ", false},
        {"", false},
        {"YESONTRUE12", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsYes(c.value), c.yes) << c.value;
}

TEST(SplitUrl, SplitsHostPortAndPath) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
        bool secure;
    };
    const Case cases[] = {
        {"10.0.2.173/pdir.htm", "10.0.2.173", 80, "/pdir.htm", false},
        {"http://10.0.2.173/pdir.htm", "10.0.2.173", 80, "/pdir.htm", false},
        {"HTTP://10.0.2.173/pdir.htm", "10.0.2.173", 80, "/pdir.htm", false},
        {"https://host/x", "host", 443, "/x", true},
        {"HttpS://host:8443/x", "host", 8443, "/x", true},
        {"host:8080/a/b", "host", 8080, "/a/b", false},
        {"host:abc/x", "host", 80, "/x", false},
        {"https://host:abc/x", "host", 443, "/x", true},
        {"host:", "host", 80, "", false},
        {"host: 81", "host", 81, "", false},
        {"host:$50", "host", 0x50, "", false},
        {"host:70000", "host", 70000, "", false},
        {"host", "host", 80, "", false},
        {"host/", "host", 80, "/", false},
        {"host//pdir.htm", "host", 80, "//pdir.htm", false},
        {"ftp://h/x", "ftp", 80, "//h/x", false},
        {"http:/h/x", "http", 80, "/h/x", false},
        {"", "", 80, "", false},
        {"/pdir.htm", "", 80, "/pdir.htm", false},
        {"a:1:2/x", "a", 80, "/x", false},  // "1:2" is not a number
    };
    for (const auto& c : cases) {
        RequestOptions options("");
        const UrlParts parts = SplitUrl(c.url, options);
        EXPECT_EQ(parts.host, c.host) << c.url;
        EXPECT_EQ(parts.port, c.port) << c.url;
        EXPECT_EQ(parts.objectPath, c.path) << c.url;
        EXPECT_EQ(options.Value("SECURE"), c.secure ? "YES" : "") << c.url;
    }
}

TEST(SplitUrl, RefusesAddressesThatWouldChangeTheRequest) {
    struct Case {
        const char* url;
        bool refused;
        int port;
    };
    const Case cases[] = {
        {"10.0.0.5/pdir.htm", false, 80},
        {"10.0.0.5\r\nX-Injected: 1/pdir.htm", true, 1},
        {"10.0.0.5\n/pdir.htm", true, 80},
        {"10.0.0.5\t/pdir.htm", true, 80},
        {"10.0.0.5\x7f/pdir.htm", true, 80},
        {"10.0.0.5 /pdir.htm", true, 80},
        {"10.0 .0.5/pdir.htm", true, 80},
        {"10.0.0.5/pdir htm", true, 80},
        {"host:1/x", false, 1},
        {"host:65535/x", false, 65535},
        {"host:$1F90/x", false, 8080},
        {"host:0/x", true, 0},
        {"host:65536/x", true, 65536},
        {"host:83555/x", true, 83555},
        {"host:-80/x", true, -80},
        {"host:abc/x", true, 80},
        {"https://host:abc/x", true, 443},
        {"a:1:2/x", true, 80},
        {"host:/x", false, 80},  // an empty port is the scheme's own
        {"[::1]:8922/pdir.htm", false, 8922},
        {"[::1]/pdir.htm", false, 80},
        {"[::1]:99999/pdir.htm", true, 99999},
        {"a%0D%0AX:pw@host/x", true, 80},
        {"a:p%0Aw@host/x", true, 80},
        {"a:p%20w@host/x", false, 80},
    };
    for (const auto& c : cases) {
        RequestOptions options("");
        const UrlParts parts = SplitUrl(c.url, options);
        EXPECT_EQ(!parts.problem.empty(), c.refused) << c.url << ": " << parts.problem;
        EXPECT_EQ(parts.port, c.port) << c.url;
    }
}

TEST(SplitUrl, TakesUserAndPasswordOutOfTheAddress) {
    struct Case {
        const char* url;
        const char* host;
        const char* path;
        Lines options;
    };
    const Case cases[] = {
        {"admin:secret@10.0.0.5/pdir.htm",
         "10.0.0.5",
         "/pdir.htm",
         {"username=admin", "password=secret"}},
        {"http://admin:secret@10.0.0.5:8080/x",
         "10.0.0.5",
         "/x",
         {"username=admin", "password=secret"}},
        {"admin@host/x", "host", "/x", {"username=admin", "password="}},
        {"a%40b:p%2Fw%3A@host/x", "host", "/x", {"username=a@b", "password=p/w:"}},
        {"a:b@c@host/x", "host", "/x", {"username=a", "password=b@c"}},
        {"admin:pw@[::1]:8922/x", "[::1]", "/x", {"username=admin", "password=pw"}},
        {"admin:p/w@host/x", "host", "/x", {"username=admin", "password=p/w"}},
    };
    for (const auto& c : cases) {
        RequestOptions options("username=old");
        const UrlParts parts = SplitUrl(c.url, options);
        EXPECT_EQ(parts.host, c.host) << c.url;
        EXPECT_EQ(parts.objectPath, c.path) << c.url;
        EXPECT_TRUE(parts.problem.empty()) << c.url;
        const Lines expected = c.options.empty() ? Lines{"username=old"} : c.options;
        EXPECT_EQ(options.Lines(), expected) << c.url;
    }
}

TEST(ShownAddress, HidesThePasswordAndControlCharacters) {
    struct Case {
        const char* address;
        const char* shown;
    };
    const Case cases[] = {
        {"10.0.0.5/pdir.htm", "10.0.0.5/pdir.htm"},
        {"admin:secret@10.0.0.5/pdir.htm", "admin:***@10.0.0.5/pdir.htm"},
        {"HTTPS://admin:secret@h:1/x", "HTTPS://admin:***@h:1/x"},
        {"admin@h/x", "admin@h/x"},
        {"a:b@c@h", "a:***@h"},
        {"a:b/c@h/x", "a:***@h/x"},
        {"h\r\nX: 1/x", "h  X: 1/x"},
        {"h\x7f\x01/x", "h  /x"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownAddress(c.address), c.shown) << c.address;
}

TEST(SplitUrl, HttpsSetsTheExistingSecureLine) {
    RequestOptions options("SECURE=no<cr>timeout=5");
    SplitUrl("https://h/x", options);
    EXPECT_EQ(options.Lines(), (Lines{"SECURE=YES", "timeout=5"}));
}

TEST(RequestFlags, StartFromReloadUnlessUseCacheAndAddEachSwitch) {
    struct Case {
        const char* options;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"", 0x80000200u},
        {"USE-CACHE=no", 0x80000200u},
        {"USE-CACHE=on", 0u},
        {"use-cache=1", 0u},
        {"NO_COOKIES=1", 0x80080200u},
        {"NO_COOKIES=0", 0x80000200u},
        {"USE-CACHE=y<cr>NO_AUTH=yes", 0x40000u},
        {"USE-CACHE=y<cr>IGNORE_REDIRECT_TO_HTTPS=true", 0x4000u},
        {"USE-CACHE=y<cr>IGNORE_REDIRECT_TO_HTTP=true", 0x8000u},
        {"USE-CACHE=y<cr>IGNORE_CERT_DATE_INVALID=1", 0x2000u},
        {"USE-CACHE=y<cr>IGNORE_CERT_CN_INVALID=1", 0x1000u},
        {"USE-CACHE=y<cr>PRAGMA_NOCACHE=on", 0x100u},
        {"USE-CACHE=y<cr>SECURE=YES", 0x800000u},
        {"USE-CACHE=y<cr>secure=no<cr>SECURE=yes", 0u},  // first line wins
        {"NO_AUTH=1<cr>IGNORE_REDIRECT_TO_HTTPS=1<cr>IGNORE_REDIRECT_TO_HTTP=1<cr>"
         "IGNORE_CERT_DATE_INVALID=1<cr>IGNORE_CERT_CN_INVALID=1<cr>NO_COOKIES=1<cr>"
         "PRAGMA_NOCACHE=1<cr>SECURE=1",
         0x808CF300u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestFlags(RequestOptions(c.options)), c.flags) << c.options;
    }
}

TEST(StartLine, ListsPortUrlAndOptionsWithoutPassword) {
    {
        RequestOptions o("");
        const UrlParts p = SplitUrl("10.0.2.173/pdir.htm", o);
        EXPECT_EQ(StartLine(p.port, "10.0.2.173/pdir.htm", o),
                  "http: (80) 10.0.2.173/pdir.htm header: ");
    }
    {
        RequestOptions o("password=pw<cr>timeout=abc");
        const UrlParts p = SplitUrl("https://h:99/x", o);
        EXPECT_EQ(StartLine(p.port, "https://h:99/x", o),
                  "http: (99) https://h:99/x header: timeout=abc\r\nSECURE=YES\r\n");
    }
}

TEST(RequestOptions, TimeoutAcceptAndContentType) {
    struct Case {
        const char* options;
        std::uint32_t timeout;
        const char* accept;
        const char* contentType;
    };
    const Case cases[] = {
        {"", 30000, "*/*", "Content-Type: application/x-www-form-urlencoded"},
        {"Timeout=500", 500, "*/*", "Content-Type: application/x-www-form-urlencoded"},
        {"timeout=abc", 30000, "*/*", "Content-Type: application/x-www-form-urlencoded"},
        {"timeout=$10", 16, "*/*", "Content-Type: application/x-www-form-urlencoded"},
        {"timeout=-1", 0xFFFFFFFFu, "*/*", "Content-Type: application/x-www-form-urlencoded"},
        {"ACCEPT=text/html<cr>Content-Type=text/plain", 30000, "text/html",
         "Content-Type: text/plain"},
        {"accept=<cr>content-type=", 30000, "*/*",
         "Content-Type: application/x-www-form-urlencoded"},
    };
    for (const auto& c : cases) {
        const RequestOptions o(c.options);
        EXPECT_EQ(TimeoutMs(o), c.timeout) << c.options;
        EXPECT_EQ(AcceptTypes(o), c.accept) << c.options;
        EXPECT_EQ(ContentTypeHeader(o), c.contentType) << c.options;
    }
}

}  // namespace
}  // namespace quillet
