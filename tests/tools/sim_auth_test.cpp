// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated telephone's authentication: the Digest arithmetic and header grammar in-process,
// and the running program against the curl command line as an independent client.
#include "sim_auth.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::sim {
namespace {

using test::PhoneSimProcess;
using test::ReadFileBytes;

// The worked MD5 example of the Digest standard (RFC 7616, section 3.9.1).
TEST(DigestResponse, MatchesThePublishedExample) {
    // The arguments run user, realm, password, method, uri, nonce, nc, cnonce. All are strings, so
    // two swapped ones would still compile; only a known hash shows the mistake.
    EXPECT_EQ(DigestResponse("Mufasa", "http-auth@example.org", "Circle of Life", "GET",
                             "/dir/index.html", "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v",
                             "00000001", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ"),
              "8ca523f5e9506fed4657c9700eebdbec");
}

// A header that breaks the grammar gives no list at all, not the part read so far. A good one
// gives its parameters in the order sent, with names in lower case: URI comes back as uri.
TEST(ParseDigestHeader, ReadsTokensAndQuotedStrings) {
    using Params = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* header;
        std::optional<Params> expected;
    };
    // The comma inside "/x?y=1,2" does not end that value, because it stands between quotes, and a
    // backslash in a quoted string keeps the next character as it is. Spaces around a comma are
    // skipped, but "a=1 b=2" is refused since no comma parts the two. The scheme matches in any
    // case of letters, yet must be followed by a space.
    const std::vector<Case> cases = {
        {R"(Digest username="a b", URI="/x?y=1,2", nc=00000001, qop=auth)",
         Params{{"username", "a b"}, {"uri", "/x?y=1,2"}, {"nc", "00000001"}, {"qop", "auth"}}},
        {R"(digest realm="say \"hi\"\\")", Params{{"realm", R"(say "hi"\)"}}},
        {R"(Digest  a=1 ,b="" )", Params{{"a", "1"}, {"b", ""}}},
        {"Basic YWRtaW46eA==", std::nullopt},
        {"Digestusername=x", std::nullopt},
        {R"(Digest username="open)", std::nullopt},
        {"Digest username", std::nullopt},
        {"Digest a=1 b=2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDigestHeader(c.header), c.expected) << c.header;
    }
}

// Wanted must be in lower case, as the parser lowers the names it returns. A challenge that does
// not parse makes value() throw, which fails the calling test.
std::string ParamOf(const std::string& challenge, const std::string& wanted) {
    const auto params = ParseDigestHeader(challenge);
    for (const auto& [name, value] : params.value()) {
        if (name == wanted) return value;
    }
    return "";
}

// The defaults make the right answer for the gate in the Digest test below. A case changes one
// field and leaves the others alone, so a refusal can only be due to that field.
struct DigestFields {
    std::string user = "admin";
    std::string password = "s3cret";
    std::string method = "GET";
    std::string uri = "/pdir.htm";
    std::string nc = "00000001";
    std::string cnonce = "0a4f113b";
    std::string realm = "SPA922";
};

// The response is computed from the same fields that are written into the header, so even a wrong
// header agrees with itself. The gate has to compare realm, uri and user with its own values to
// refuse it. Password and method enter the hash only and are not sent as parameters.
std::string Authorization(const DigestFields& f, const std::string& nonce,
                          const std::string& opaque) {
    return "Digest username=\"" + f.user + "\", realm=\"" + f.realm + "\", nonce=\"" + nonce +
           "\", uri=\"" + f.uri + "\", qop=auth, nc=" + f.nc + ", cnonce=\"" + f.cnonce +
           "\", response=\"" +
           DigestResponse(f.user, f.realm, f.password, f.method, f.uri, nonce, f.nc, f.cnonce) +
           "\", opaque=\"" + opaque + "\", algorithm=MD5";
}

// The order of the checks matters: all wrong answers come first and use the same nonce and nc
// 00000001 as the right one. If a refused answer used up that count, the right answer after them
// would fail.
TEST(AuthGate, DigestAcceptsTheRightAnswerOnceAndRefusesTheRest) {
    AuthGate gate(AuthScheme::Digest, "SPA922", "admin", "s3cret");
    // Refuse returns the challenge to send with a 401, or no value when the request may pass.
    const auto challenge = gate.Refuse("GET", "/pdir.htm", "");
    ASSERT_TRUE(challenge);
    // With start position 0, rfind can match only at the beginning, so this is a prefix test. The
    // nonce after it differs from run to run and cannot be compared.
    EXPECT_EQ(challenge->rfind("Digest realm=\"SPA922\", qop=\"auth\", algorithm=MD5, nonce=\"", 0),
              0u);
    const std::string nonce = ParamOf(*challenge, "nonce");
    const std::string opaque = ParamOf(*challenge, "opaque");
    EXPECT_EQ(nonce.size(), 32u);
    // This second challenge must not cancel the first: the accepted answers below still use the
    // older nonce.
    EXPECT_NE(ParamOf(*gate.Refuse("GET", "/pdir.htm", ""), "nonce"), nonce)
        << "a fresh nonce per 401";

    // The target is what the request line asks for, while fields.uri is what the client claims to
    // have asked for; the two differ in one case only.
    struct Case {
        const char* what;
        DigestFields fields;
        std::string target;
    };
    DigestFields wrongPassword, wrongUser, otherUri, badNc, zeroNc, noCnonce, otherRealm, post;
    // S3cret and Admin differ from the right values by the case of one letter, so the comparison
    // must be exact.
    wrongPassword.password = "S3cret";
    wrongUser.user = "Admin";
    otherUri.uri = "/pdir.spa";
    badNc.nc = "1";
    zeroNc.nc = "00000000";
    noCnonce.cnonce = "";
    otherRealm.realm = "SPA502G";
    post.method = "POST";
    const std::vector<Case> refused = {
        {"wrong password", wrongPassword, "/pdir.htm"},
        {"wrong user", wrongUser, "/pdir.htm"},
        {"uri is not the request's", otherUri, "/pdir.htm"},
        {"nc not eight hex digits", badNc, "/pdir.htm"},
        {"nc zero", zeroNc, "/pdir.htm"},
        {"no cnonce", noCnonce, "/pdir.htm"},
        {"other realm", otherRealm, "/pdir.htm"},
        {"answer made for another method", post, "/pdir.htm"},
    };
    for (const auto& c : refused) {
        EXPECT_TRUE(gate.Refuse("GET", c.target, Authorization(c.fields, nonce, opaque))) << c.what;
    }
    // The braces stand for a DigestFields with its defaults, so nothing but the nonce is wrong
    // here.
    EXPECT_TRUE(gate.Refuse("GET", "/pdir.htm", Authorization({}, "feedbeef", opaque)))
        << "a nonce the telephone never gave";
    EXPECT_TRUE(gate.Refuse("GET", "/pdir.htm", Authorization({}, nonce, "other")))
        << "a foreign opaque";

    // No value means admitted; this is the first use of count 00000001 that the gate accepts.
    EXPECT_FALSE(gate.Refuse("GET", "/pdir.htm", Authorization({}, nonce, opaque)));
    EXPECT_TRUE(gate.Refuse("GET", "/pdir.htm", Authorization({}, nonce, opaque)))
        << "the same nc again is a replay";
    // A higher count under the same nonce passes without a new challenge, as when a client sends
    // several requests after signing in once.
    DigestFields next;
    next.nc = "00000002";
    EXPECT_FALSE(gate.Refuse("GET", "/pdir.htm", Authorization(next, nonce, opaque)));
}

TEST(AuthGate, BasicAndNone) {
    AuthGate basic(AuthScheme::Basic, "SPA922", "admin", "s3cret");
    EXPECT_EQ(basic.Refuse("GET", "/", ""), "Basic realm=\"SPA922\"");
    EXPECT_TRUE(basic.Refuse("GET", "/", "Basic YWRtaW46UzNjcmV0"));   // admin:S3cret
    EXPECT_FALSE(basic.Refuse("GET", "/", "Basic YWRtaW46czNjcmV0"));  // admin:s3cret
    AuthGate open(AuthScheme::Digest, "SPA922", "", "");
    EXPECT_FALSE(open.Refuse("GET", "/", ""));
}

// Runs the curl command line and returns the status it reports ("000" when none arrived); the
// body goes to bodyFile.
std::string Curl(const std::vector<std::string>& args, const std::string& bodyFile) {
    // The body goes to the file, so the three digits asked for with -w are all that curl writes to
    // standard output. The time limit keeps a silent server from hanging the test.
    std::vector<std::string> argv = {"curl", "-s",           "-o",         bodyFile,
                                     "-w",   "%{http_code}", "--max-time", "10"};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    // Both ends close by themselves when curl is executed, but the copy that dup2 makes on
    // standard output does not carry the flag and stays open. The text "pipe" equals no status, so
    // the caller's comparison fails.
    if (::pipe2(out, O_CLOEXEC) != 0) return "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // execvp wants an array of pointers that ends in a null pointer. It returns only on
        // failure, and then _exit leaves without running the test program's exit handlers in the
        // child.
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execvp("curl", raw.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its own write end by now. If it were still open, read would never
    // report the end and the loop would hang after curl is done.
    std::string status;
    char buffer[64];
    ssize_t got = 0;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) status.append(buffer, got);
    ::close(out[0]);
    // Collects the child so that no zombie stays behind.
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    return status;
}

// Each simulator runs with one scheme, and curl tries it with the right scheme, the wrong scheme,
// a wrong password and no sign-in.
TEST(PhoneSimAuth, CurlCommandLineSignsInWithTheDemandedScheme) {
    test::TempDir tmp("quillet-sim-auth");
    // The same text is searched for in the announcement and the log, so it must be one that cannot
    // turn up there by chance.
    const std::string secret = "Gehe1m-wachtw00rd";
    struct Case {
        const char* scheme;
        std::vector<std::string> curlArgs;
        const char* status;
    };
    // With --anyauth curl first asks without credentials and picks the scheme from the challenge.
    // Right credentials sent with the other scheme still end in 401.
    const std::vector<Case> cases = {
        {"basic", {"--basic", "-u", "admin:" + secret}, "200"},
        {"basic", {"--basic", "-u", "admin:wrong"}, "401"},
        {"basic", {"--digest", "-u", "admin:" + secret}, "401"},
        {"digest", {"--digest", "-u", "admin:" + secret}, "200"},
        {"digest", {"--anyauth", "-u", "admin:" + secret}, "200"},
        {"digest", {"--digest", "-u", "admin:wrong"}, "401"},
        {"digest", {"--basic", "-u", "admin:" + secret}, "401"},
        {"digest", {}, "401"},
    };
    const std::string errors = tmp.File("stderr.txt");
    for (const char* scheme : {"basic", "digest"}) {
        PhoneSimProcess sim(QUILLET_PHONE_SIM,
                            {"--user", "admin", "--password", secret, "--auth", scheme}, errors);
        const std::string url = "http://" + sim.Address();
        for (const auto& c : cases) {
            // One side must be a std::string: comparing the two char pointers would compare
            // addresses, not text.
            if (std::string(c.scheme) != scheme) continue;
            const std::string body = tmp.File("body.html");
            auto get = c.curlArgs;
            get.push_back(url + "/pdir.htm");
            EXPECT_EQ(Curl(get, body), c.status) << scheme << " " << testing::PrintToString(get);
            auto post = c.curlArgs;
            // The data option turns the request into a POST. Since x is not a field name, the form
            // is answered without changing an entry.
            for (const char* arg : {"--data-binary", "x=1"}) post.emplace_back(arg);
            post.push_back(url + "/pdir.spa");
            EXPECT_EQ(Curl(post, body), c.status) << scheme << " " << testing::PrintToString(post);
            // Both requests write to the same file, so it holds the answer to the POST by now.
            if (std::string(c.status) == "200") {
                EXPECT_NE(ReadFileBytes(body).find("<html"), std::string::npos);
            } else {
                // The directory page starts its first row with this cell; a refused client must
                // not get to see any of it.
                EXPECT_EQ(ReadFileBytes(body).find("<td>1."), std::string::npos);
            }
        }
        EXPECT_EQ(sim.Announcement().find(secret), std::string::npos);
    }
    // The log names method, path and status, which proves it was written; without this the search
    // for the password below could pass on an empty file.
    EXPECT_NE(ReadFileBytes(errors).find("GET /pdir.htm 401"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(errors).find(secret), std::string::npos);
}

}  // namespace
}  // namespace quillet::sim
