// SPDX-License-Identifier: GPL-3.0-or-later
// What a telephone's address and a telephone's answer can do to quillet-cli: an address never
// adds a request option, and an answer reaches standard error without the bytes that steer a
// terminal and only by its start when it is long.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_run.hpp"
#include "core/peer_text.hpp"
#include "sim_directory.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

namespace fs = std::filesystem;
using test::Result;
using test::RunCli;

// The address as typed: the "#" leaves the pages' paths as they are, "<cr>" would start a new
// option line in the post's option text.
std::string SteeringAddress(const std::string& telephone, const fs::path& file) {
    return telephone + "/pdir.htm#<cr>TOFILE=" + file.string() + "<cr>Z=";
}

TEST(TelephoneText, AnAddressThatWouldAddARequestOptionIsRefused) {
    const test::TempDir dir("quillet-cli-steer");
    test::PhoneSimProcess phone(QUILLET_PHONE_SIM, {});
    const fs::path file = dir / "x.sh";
    for (const auto& step : {"push", "fetch", "verify"}) {
        SCOPED_TRACE(step);
        const std::string address = SteeringAddress(phone.Address(), file);
        const Result r = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, step, address});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("cannot be used: \"<cr>\" in the address; nothing was sent"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(file));
    }
}

// A telephone that gives its directory page, then answers the post with reply.
class AnsweringTelephone {
public:
    explicit AnsweringTelephone(const std::string& reply)
        : listener_({test::RawScript{test::HttpReply("HTTP/1.0 200 OK", Page())},
                     test::RawScript{reply}}) {}
    std::string Address() const { return listener_.Address(); }

private:
    static std::string Page() {
        PhonebookGrid entries;
        entries.InitLayout();
        return sim::RenderDirectoryPage(sim::Model::Spa922, entries);
    }
    test::RawListener listener_;
};

TEST(TelephoneText, TheAnswerReachesStandardErrorEscapedAndBounded) {
    const std::string big(8 << 20, 'x');
    const struct {
        const char* what;
        std::string reply;
        int status;
        std::string shown;  // on standard error, a line of its own
    } cases[] = {
        {"terminal controls",
         test::HttpReply("HTTP/1.0 200 OK", "saved\x1b]0;owned\x07\x1b[2J\rquillet-cli: done"), 0,
         "saved\\x1B]0;owned\\x07\\x1B[2J\\x0Dquillet-cli: done\n"},
        {"refused", test::HttpReply("HTTP/1.0 500 Error", "bad\x1b[31m"), 1,
         "ERROR: bad\\x1B[31m\n"},
        {"8 MiB", test::HttpReply("HTTP/1.0 200 OK", big), 0,
         "\n" + big.substr(0, kLoggedAnswerBytes) + "... (8388608 bytes)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AnsweringTelephone phone(c.reply);
        const Result r = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone.Address()});
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err.substr(0, 4000);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        EXPECT_LT(r.err.size(), 20000u);
    }
}

}  // namespace
}  // namespace quillet::cli
