// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli and the passwords written into addresses: masked wherever an address is shown,
// --user's credentials used over an address's, and a process that holds a password keeps it to
// itself (the environment variable taken, no core dumps).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli.hpp"
#include "cli_run.hpp"
#include "support/core_dumps.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

using test::PhoneSimProcess;
using test::RefusedAddress;
using test::Result;
using test::RunCli;

// Every character that ends an address's host where it is not in a password.
constexpr char kPassword[] = "pa:ss/w?o#r@d";
// The part of the password between the slash and the at sign. A mask that took the password to end
// at its first colon or slash would leave this part readable, so searching for it also finds a
// password that was masked in part.
constexpr char kPasswordPart[] = "w?o#r";

// Password sources with QUILLET_PASSWORD set or not, and no terminal.
PasswordSources Environment(std::optional<std::string> password) {
    // The function keeps its own copy of the password, so the sources can be used after this call
    // has returned. Any other variable name gets nullopt.
    return {[password](const std::string& name) {
                return name == kPasswordVariable ? password : std::nullopt;
            },
            [] { return false; }, [](const std::string&) { return std::nullopt; }};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moves on by one character after a match, so overlapping matches are counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One telephone that asks for a login, whose password is the awkward one above. login_ is the same
// login as it is written in front of an address, so it only works if the address is split at the
// right at sign.
class PasswordsTest : public ::testing::Test {
protected:
    std::string List(const std::string& text) {
        const std::string file = tmp_.File("list" + std::to_string(++lists_) + ".txt");
        test::WriteFileBytes(file, text);
        return "@" + file;
    }

    void ExpectNoPasswordShown(const Result& r) {
        // Differences go to out, logs and warnings to err, so both are searched.
        for (const std::string& text : {r.out, r.err}) {
            EXPECT_EQ(text.find(kPasswordPart), std::string::npos) << text;
        }
    }

    test::TempDir tmp_{"quillet-cli-passwords"};
    int lists_ = 0;
    PhoneSimProcess phone_{QUILLET_PHONE_SIM,
                           {"--user", "admin", "--password", kPassword, "--auth", "digest"}};
    const std::string login_ = "admin:" + std::string(kPassword) + "@";
};

TEST_F(PasswordsTest, AListShowsEveryAddressMaskedAndWarnsOfItsPasswords) {
    const std::string dead = RefusedAddress();
    const std::string list = List(login_ + phone_.Address() + "\n" + login_ + dead + "\n");
    // The telephone's empty directory differs: verify prints lines for it.
    const Result r = RunCli({"--timeout", "1", "load", QUILLET_SAMPLE_DIRECTORY, "verify", list},
                            Environment(std::nullopt));
    // Neither telephone passes: one holds another directory and the other refuses the connection.
    // That puts both addresses in the summary, where their masks can be checked.
    EXPECT_EQ(r.status, 1);
    ExpectNoPasswordShown(r);
    EXPECT_NE(r.out.find("[admin:***@" + phone_.Address() + "] entry 1: "), std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("\nadmin:***@" + dead + ": refused the connection"), std::string::npos)
        << r.err;
    EXPECT_NE(
        r.err.find(": 0 of 2 telephones succeeded; failed: admin:***@" + phone_.Address() + " ("),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(", admin:***@" + dead + " ("), std::string::npos) << r.err;
    // Two addresses of the list have a password, but the warning names the file and comes once.
    // substr(1) takes the @ off its name.
    EXPECT_EQ(Count(r.err, "quillet-cli: warning: the passwords in the addresses of " +
                               list.substr(1) + " are kept in the clear"),
              1u)
        << r.err;

    // Every log line's prefix is masked too.
    const Result verbose =
        RunCli({"--verbose", "--timeout", "1", "verify", List(login_ + dead + "\n")},
               Environment(std::nullopt));
    ExpectNoPasswordShown(verbose);
    EXPECT_NE(verbose.err.find("[admin:***@" + dead + "] "), std::string::npos) << verbose.err;

    // The counterpart: a list without passwords must not bring up the warning.
    const Result plain =
        RunCli({"--timeout", "1", "verify", List(dead + "\n")}, Environment(std::nullopt));
    EXPECT_EQ(plain.err.find("warning"), std::string::npos) << plain.err;
}

TEST_F(PasswordsTest, UserAndItsPasswordWinOverTheAddressesWithAWarning) {
    // The telephone would turn this password down. The right one comes from the environment, so a
    // status of 0 is possible only if --user's login replaces the address's in all three steps.
    const std::string wrong = "admin:wrong@" + phone_.Address();
    const std::string list = List(wrong + "\n");
    const Result r = RunCli({"--user", "admin", "fetch", wrong, "push", list, "verify", wrong},
                            Environment(kPassword));
    EXPECT_EQ(r.status, 0) << r.err;
    // Two, because fetch and verify each warn about the address they were given. The push warns
    // about its list as a whole, which is the count of 1 below.
    EXPECT_EQ(Count(r.err,
                    "quillet-cli: warning: --user and its password are used, not the "
                    "password in the address admin:***@" +
                        phone_.Address() + "\n"),
              2u)
        << r.err;
    EXPECT_EQ(Count(r.err,
                    "quillet-cli: warning: --user and its password are used, not the "
                    "passwords in the addresses of " +
                        list.substr(1) + "\n"),
              1u)
        << r.err;
    // "wrong" stands nowhere but in the addresses as their password, so finding it would mean that
    // one was shown unmasked.
    EXPECT_EQ(r.err.find("wrong"), std::string::npos) << r.err;
}

// diff and history take addresses as every step on a telephone does: the warning, the masking
// and --user's credentials in place of the address's.
TEST_F(PasswordsTest, DiffAndHistoryTreatTheirAddressesAsEveryStep) {
    const std::string given = login_ + phone_.Address();
    Result r = RunCli({"diff", given, given, "history", given}, Environment(std::nullopt));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err,
                    "quillet-cli: warning: the password in the address is visible to "
                    "other users in the process list"),
              1u)
        << r.err;
    ExpectNoPasswordShown(r);

    const std::string wrong = "admin:wrong@" + phone_.Address();
    r = RunCli({"--user", "admin", "diff", wrong, wrong + "#1"}, Environment(kPassword));
    EXPECT_THAT(r.err, ::testing::HasSubstr("no version 1 kept")) << "the telephone was read";
    EXPECT_EQ(Count(r.err,
                    "quillet-cli: warning: --user and its password are used, not the "
                    "password in the address admin:***@" +
                        phone_.Address()),
              2u)
        << r.err;
    EXPECT_EQ(r.err.find("wrong"), std::string::npos) << r.err;
}

// What a run of Main with the system's password sources left in its process.
struct Aftermath {
    bool variableLeft = false;
    bool textLeft = false;  // the password's bytes where the environment held them
    bool coreDumpsOff = false;
    bool dumpable = true;
};

// Runs Main in a child process whose core dumps are allowed, with QUILLET_PASSWORD set. The
// variable's text lies in a buffer of the child's own, as a process's first environment lies
// in its memory (putenv keeps the buffer, as /proc/PID/environ shows that memory).
std::optional<Aftermath> RunInChild(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        char seen[4] = {'-', '-', '-', '-'};
        if (test::AllowCoreDumps()) {
            static char entry[] = "QUILLET_PASSWORD=from-the-environment";
            ::putenv(entry);
            std::ostringstream out;
            std::ostringstream err;
            Main(args, out, err);
            seen[0] = std::getenv(kPasswordVariable) != nullptr ? 'y' : 'n';
            seen[1] =
                std::string(entry, sizeof entry).find("from-the") != std::string::npos ? 'y' : 'n';
            seen[2] = test::CoreDumpsOff() ? 'y' : 'n';
            seen[3] = ::prctl(PR_GET_DUMPABLE) == 1 ? 'y' : 'n';
        }
        ::_exit(::write(fds[1], seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    ::close(fds[1]);
    char seen[4] = {};
    const bool read = ::read(fds[0], seen, sizeof seen) == sizeof seen;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!read || seen[0] == '-') return std::nullopt;
    return Aftermath{seen[0] == 'y', seen[1] == 'y', seen[2] == 'y', seen[3] == 'y'};
}

// The variable's text is wiped where it lay, and the process holding a password cannot be
// dumped or read by others (ptrace, /proc/PID/mem and environ), as long as it runs.
TEST_F(PasswordsTest, APasswordHeldTakesTheVariableAndSwitchesCoreDumpsOff) {
    const std::string dead = RefusedAddress();
    const struct {
        std::vector<std::string> args;
        bool variableLeft;
        bool coreDumpsOff;
    } cases[] = {
        {{"--user", "admin", "check"}, false, true},
        {{"fetch", "admin:pw@" + dead}, true, true},
        {{"push", List("admin:pw@" + dead + "\n")}, true, true},
        {{"diff", "admin:pw@" + dead, "admin:pw@" + dead + "#1"}, true, true},
        {{"--netrc-file", tmp_.File("netrc"), "fetch", dead}, true, true},
        {{"fetch", dead}, true, false},  // no password anywhere: left as it was
    };
    for (const auto& c : cases) {
        const std::optional<Aftermath> after = RunInChild(c.args);
        if (!after) GTEST_SKIP() << "core dumps cannot be allowed here";
        EXPECT_EQ(after->variableLeft, c.variableLeft) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(after->textLeft, c.variableLeft) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(after->coreDumpsOff, c.coreDumpsOff) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(after->dumpable, !c.coreDumpsOff) << c.args[0] << " " << c.args[1];
    }
}

}  // namespace
}  // namespace quillet::cli
