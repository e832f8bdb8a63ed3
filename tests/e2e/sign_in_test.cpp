// SPDX-License-Identifier: GPL-3.0-or-later
// Signing in to a telephone with a password: the program's HTTP engine against the simulated
// telephone demanding Basic or Digest, with credentials given directly or found in a netrc file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "phone_sim.hpp"
#include "phonelink/http_request.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Runs each test once per authentication scheme. The fixture builds a simulated telephone for the
// scheme and starts it, the tests pass option strings to Fetch, and Fetch gathers the engine's
// result, status, body and log in one Answer. Tables pair credentials with the expected status:
// 200 for a match, 401 otherwise. The first two tests also search the log for the secret below, so
// an engine that prints the password fails them.
const std::string kSecret = "Gehe1m-wachtw00rd";

struct Answer {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string log;
};

Answer Fetch(const sim::PhoneSim& phone, const std::string& options, const std::string& body = "",
             const std::string& path = "/pdir.htm") {
    Answer a;
    // The callback holds a reference to a, so ctx must not outlive this call. Joining the lines
    // lets one find() cover the whole log.
    HttpContext ctx{[&](const std::string& line) { a.log += line + "\n"; }, {}};
    a.ok = HttpRequest(ctx, "127.0.0.1:" + std::to_string(phone.Port()) + path, body, options,
                       a.body, &a.status);
    return a;
}

// Only configures the telephone; SetUp starts it before a test body asks for its port.
sim::PhoneSim StartPhone(sim::AuthScheme scheme) {
    sim::SimOptions options;
    options.user = "admin";
    options.password = kSecret;
    options.auth = scheme;
    return sim::PhoneSim(options);
}

class SignInTest : public ::testing::TestWithParam<sim::AuthScheme> {
protected:
    void SetUp() override { phone_.Start(); }
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // in this initializer.
    sim::PhoneSim phone_{StartPhone(GetParam())};
    TempDir tmp_{"quillet-sign-in"};
};

TEST_P(SignInTest, CredentialsInTheOptionsFetchAndPost) {
    struct Case {
        const char* what;
        std::string options;
        long status;
    };
    // Each refused row differs from the first in one respect, which ties the 401 to that cause.
    // NO_AUTH=yes must win even over the right password.
    const std::vector<Case> cases = {
        {"right", "username=admin<cr>password=" + kSecret, 200},
        {"wrong password", "username=admin<cr>password=" + kSecret + "x", 401},
        {"wrong user", "username=root<cr>password=" + kSecret, 401},
        {"none", "", 401},
        {"refused by NO_AUTH", "username=admin<cr>password=" + kSecret + "<cr>NO_AUTH=yes", 401},
    };
    // One telephone serves all rows, so the success of the first must not carry over into the
    // wrong password that follows.
    for (const auto& c : cases) {
        const Answer get = Fetch(phone_, c.options);
        EXPECT_EQ(get.status, c.status) << c.what;
        // Holds in both directions: the directory cell must be there on 200 and absent on 401.
        EXPECT_EQ(get.body.find("<td>1.<td>") != std::string::npos, c.status == 200) << c.what;
        const Answer post = Fetch(phone_, c.options, "x=1", "/pdir.spa");
        EXPECT_EQ(post.status, c.status) << c.what;
        EXPECT_EQ(get.log.find(kSecret), std::string::npos) << get.log;
        EXPECT_EQ(post.log.find(kSecret), std::string::npos) << post.log;
    }
}

TEST_P(SignInTest, CredentialsFromANetrcFile) {
    const std::string netrc = tmp_.File("netrc");
    struct Case {
        const char* what;
        std::string file;
        long status;
    };
    const std::vector<Case> cases = {
        {"this host", "machine 127.0.0.1 login admin password " + kSecret + "\n", 200},
        {"default entry",
         "machine other.example login x password y\ndefault login admin password " + kSecret + "\n",
         200},
        {"wrong password", "machine 127.0.0.1 login admin password nope\n", 401},
        {"other host only", "machine 10.0.0.5 login admin password " + kSecret + "\n", 401},
        {"empty file", "", 401},
    };
    for (const auto& c : cases) {
        // Rewrites the same path for every row, so each request has to read the file anew.
        WriteFileBytes(netrc, c.file);
        const Answer a = Fetch(phone_, "netrc-file=" + netrc);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.log.find(kSecret), std::string::npos) << a.log;
    }
    const Answer missing = Fetch(phone_, "netrc-file=" + tmp_.File("none"));
    EXPECT_EQ(missing.status, 401) << "a missing netrc file reads as no credentials";
}

// "netrc=yes" reads the user's own ~/.netrc, as curl does: a temporary home stands in for it.
TEST_P(SignInTest, NetrcInTheHomeFolder) {
    // This entry ends without a newline, unlike those above, so the last line must also count when
    // the file simply stops.
    WriteFileBytes(tmp_.path() / ".netrc", "machine 127.0.0.1 login admin password " + kSecret);
    const char* home = ::getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv; nullopt keeps an unset HOME
    // apart from an empty one.
    const std::optional<std::string> saved = home ? std::optional<std::string>(home) : std::nullopt;
    ::setenv("HOME", tmp_.path().c_str(), 1);
    const Answer withNetrc = Fetch(phone_, "netrc=yes");
    // Runs while HOME still leads to valid credentials, so a 401 means they were ignored, not
    // absent.
    const Answer without = Fetch(phone_, "");
    if (saved) {
        ::setenv("HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    EXPECT_EQ(withNetrc.status, 200);
    EXPECT_EQ(without.status, 401) << "no netrc without asking for it";
}

INSTANTIATE_TEST_SUITE_P(Schemes, SignInTest,
                         ::testing::Values(sim::AuthScheme::Basic, sim::AuthScheme::Digest),
                         [](const auto& info) {
                             // Names must be unique within the suite: a third scheme would also
                             // become "Digest" here and clash.
                             return info.param == sim::AuthScheme::Basic ? "Basic" : "Digest";
                         });

}  // namespace
}  // namespace quillet
