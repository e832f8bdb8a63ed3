// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli on a list of telephones (@FILE), against simulated telephones, and the options
// that go with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli/cli.hpp"
#include "cli/session.hpp"
#include "cli_run.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::PhoneSimProcess;
using test::RefusedAddress;
using test::Result;
using test::RunCli;

// Fixture for runs against simulated telephones. StartGroup supplies addresses, List writes them
// to a file and returns the @FILE argument, and Print reads a telephone back through the program
// itself, to be compared with SamplePrint. GoogleTest builds a new fixture for each test, so
// simulators, directory and list numbers are not shared between tests.
class ManyTelephonesTest : public ::testing::Test {
protected:
    // count telephones from one simulator; their addresses.
    std::vector<std::string> StartGroup(int count, std::vector<std::string> args = {}) {
        // The count goes after the caller's own options, so the telephones of one group share the
        // same fault or password. A test that needs both working and failing telephones starts
        // several groups.
        args.insert(args.end(), {"--count", std::to_string(count)});
        // The simulator is kept in sims_ so that it lives as long as the test. As a local it would
        // be destroyed on return, before the caller could use the addresses.
        sims_.push_back(std::make_unique<PhoneSimProcess>(QUILLET_PHONE_SIM, args));
        return sims_.back()->GroupAddresses(count);
    }

    std::string List(const std::string& text) {
        // The counter gives each list its own name, list1.txt, then list2.txt, so a second list in
        // one test does not overwrite the first while its argument is still in use.
        const fs::path file = dir_ / ("list" + std::to_string(++lists_) + ".txt");
        test::WriteFileBytes(file, text);
        // The leading @ is what makes the argument a list. Summaries repeat the argument with it,
        // so tests can paste the returned string straight into the expected text.
        return "@" + file.string();
    }

    std::string Print(const std::string& address) {
        const Result r = RunCli({"fetch", address, "print"});
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which does not
        // compile in a function that returns a string.
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    // The expected text comes from the program's own load and print, so a match with Print means
    // that a directory reads the same from the telephone as from the file.
    std::string SamplePrint() { return RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "print"}).out; }

    // tmp_ must stay declared before dir_, which is initialised from it. Members are destroyed in
    // reverse order, so the simulators in sims_ go before the temporary directory does.
    test::TempDir tmp_{"quillet-cli-many"};
    const fs::path dir_ = tmp_.path();
    std::vector<std::unique_ptr<PhoneSimProcess>> sims_;
    int lists_ = 0;
};

TEST_F(ManyTelephonesTest, PushWritesEveryLivingTelephoneAndNamesEachFailure) {
    const std::vector<std::string> alive = StartGroup(3);
    auto refusing = StartGroup(1, {"--fault", "post-error"});
    const std::string dead = RefusedAddress();
    // The list mixes in what a hand-edited file may hold: a comment, a blank line, leading spaces,
    // and a tab with CR LF at a line's end. Five addresses remain, which is the 5 in "3 of 5".
    const std::string list = List("# office\n" + alive[0] + "\n\n  " + alive[1] + "\t\r\n" +
                                  refusing[0] + "\n" + dead + "\n" + alive[2] + "\n");

    // Two jobs for five telephones, so work has to queue. The refusing telephone stands third and
    // the dead one fourth, yet the last living one must still be written.
    const Result r =
        RunCli({"--jobs", "2", "load", QUILLET_SAMPLE_DIRECTORY, "push", list, "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");  // the failed step ends the run
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_FALSE(lines.empty());
    // The failures are named in the order of the list, the refusing telephone before the dead one,
    // although the pushes run side by side.
    EXPECT_EQ(lines.back(), "push " + list + ": 3 of 5 telephones written; failed: " + refusing[0] +
                                " (did not store the directory (HTTP 500)), " + dead +
                                " (refused the connection or is out of reach)");
    // Each telephone has its own field names: only its own form body puts the entries right.
    const std::string sample = SamplePrint();
    for (const std::string& address : alive) EXPECT_EQ(Print(address), sample) << address;

    // With -k the print after the failed push still runs, so its output appears, but the exit
    // status stays 1.
    const Result going = RunCli({"-k", "load", QUILLET_SAMPLE_DIRECTORY, "push", list, "print"});
    EXPECT_EQ(going.status, 1);
    EXPECT_EQ(going.out, sample);
}

TEST_F(ManyTelephonesTest, VerifyOnAListNamesEachTelephoneThatDiffers) {
    const std::vector<std::string> phones = StartGroup(3);
    const std::string list = List(phones[0] + "\n" + phones[1] + "\n" + phones[2] + "\n");
    // Only the first telephone has been written: the other two differ.
    const Result r = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phones[0], "verify", list});
    EXPECT_EQ(r.status, 1);
    // Counts of difference lines: index 0 belongs to phones[1] and index 1 to phones[2].
    size_t differing[2] = {0, 0};
    for (const std::string& line : Lines(r.out)) {
        if (line.rfind("[" + phones[1] + "] entry ", 0) == 0) {
            ++differing[0];
        } else if (line.rfind("[" + phones[2] + "] entry ", 0) == 0) {
            ++differing[1];
        } else {
            // Standard output may hold difference lines of those two telephones and nothing else;
            // a line about phones[0], which was just written, fails here.
            ADD_FAILURE() << line;
        }
    }
    // More than one difference is required because the reason below is spelled with the plural
    // "entries". The two counts must then agree, as both telephones start out alike and are
    // compared with the same directory.
    ASSERT_GT(differing[0], 1u);
    EXPECT_EQ(differing[0], differing[1]);
    const std::string reason = " (holds " + std::to_string(differing[0]) + " entries that differ)";
    // The summary of verify says "succeeded" where that of push says "written"; the reason repeats
    // the number of difference lines counted above.
    EXPECT_EQ(Lines(r.err).back(), "verify " + list + ": 1 of 3 telephones succeeded; failed: " +
                                       phones[1] + reason + ", " + phones[2] + reason)
        << r.err;

    // Once the whole list is written, the same verify finds no differences: standard output is
    // empty and the exit status is 0.
    const Result all = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", list, "verify", list});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "");
    EXPECT_EQ(Lines(all.err).back(), "verify " + list + ": 3 of 3 telephones succeeded");
}

TEST_F(ManyTelephonesTest, LinesOfDifferentTelephonesNeverMix) {
    // As many telephones as --jobs allows at once, 24, to give their log lines the best chance to
    // collide.
    const std::vector<std::string> phones = StartGroup(24);
    std::string text;
    for (const std::string& address : phones) text += address + "\n";
    const std::string list = List(text);
    const fs::path err = dir_ / "err.txt";
    // The real program, so that what is checked is what reaches the file descriptor.
    const std::string command = std::string(QUILLET_CLI) + " --verbose --jobs 24 load '" +
                                QUILLET_SAMPLE_DIRECTORY + "' push '" + list + "' 2>'" +
                                err.string() + "'";
    // std::system returns 0 here when the shell reports success. Otherwise the captured log is
    // shown, since the program's messages went to the file and not to the test's output.
    ASSERT_EQ(std::system(command.c_str()), 0) << test::ReadFileBytes(err);

    const std::vector<std::string> lines = Lines(test::ReadFileBytes(err));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "push " + list + ": 24 of 24 telephones written");
    const std::regex prefixed(R"(\[127\.0\.0\.1:(\d+)\] (.*))");
    const std::regex mentionsPort(R"(127\.0\.0\.1:(\d+))");
    std::map<std::string, size_t> linesPerPhone;
    // Written as i + 1 < size and not i < size - 1, so the unsigned arithmetic cannot wrap around
    // on a short list.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {  // after the load's line, before the summary
        // The request's option lines keep the CR of their CR LF.
        const std::string line =
            lines[i].ends_with('\r') ? lines[i].substr(0, lines[i].size() - 1) : lines[i];
        std::smatch m;
        // The whole line has to match. In this regex syntax a dot does not match CR, so a line
        // that kept its CR would fail here; that is why it was cut off above. m points into line,
        // which therefore must be a named string that outlives it.
        ASSERT_TRUE(std::regex_match(line, m, prefixed)) << line;
        const std::string port = m[1];
        const std::string rest = m[2];
        ++linesPerPhone[port];
        // A line that names a telephone names its own, and holds no second prefix.
        EXPECT_EQ(rest.find("[127.0.0.1:"), std::string::npos) << lines[i];
        // The iterator refers to the characters of rest, so rest has to stay alive and unchanged
        // during the loop.
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), mentionsPort);
             it != std::sregex_iterator(); ++it) {
            EXPECT_EQ((*it)[1], port) << lines[i];
        }
    }
    // Every telephone must have logged something. This is an ASSERT because the loop below
    // compares with the first entry of the map.
    ASSERT_EQ(linesPerPhone.size(), phones.size());
    for (const auto& [port, count] : linesPerPhone) {
        // The telephones are alike and get the same request, so their line counts must be equal. A
        // line lost or joined to another shows up as a difference, even if what remains has a
        // correct prefix.
        EXPECT_EQ(count, linesPerPhone.begin()->second) << port;
    }
}

TEST_F(ManyTelephonesTest, ATelephoneThatGaveNoAnswerIsNotWaitedForAgain) {
    const std::vector<std::string> alive = StartGroup(1);
    const std::vector<std::string> stalled = StartGroup(1, {"--fault", "stall"});
    const std::vector<std::string> refusing = StartGroup(1, {"--fault", "post-error"});
    const std::string list = List(alive[0] + "\n" + stalled[0] + "\n" + refusing[0] + "\n");

    // Four steps with one result to remember: the stalled telephone times out in the first push,
    // and then the second push and the fetch must skip it. -k keeps the run going after failures,
    // -v shows the requests that are counted below, and the one-second timeout keeps the wait
    // short.
    const Result r = RunCli({"-k", "-v", "--timeout", "1", "push", list, "push", list, "fetch",
                             stalled[0], "push", alive[0]});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.err);
    // Directory reads: the stalled telephone once; one that answered with an error each time.
    const auto reads = [&lines](const std::string& address) {
        const std::string opened = "http: (" + address.substr(10) + ") " + address + "/pdir.htm";
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(opened) != std::string::npos;
        });
    };
    // One read for the stalled telephone although three steps name it. The refusing one is read in
    // both pushes, because an HTTP error is an answer and does not stop a later attempt.
    EXPECT_EQ(reads(stalled[0]), 1) << r.err;
    EXPECT_EQ(reads(refusing[0]), 2) << r.err;
    const std::string failed = "push " + list + ": 1 of 3 telephones written; failed: ";
    const std::string notStored = " (did not store the directory (HTTP 500))\n";
    // Both pushes print a summary with the same beginning, so the reason for the stalled telephone
    // tells them apart: first the timeout itself, then the note that it was skipped.
    EXPECT_NE(
        r.err.find(failed + stalled[0] + " (did not answer in time), " + refusing[0] + notStored),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(failed + stalled[0] +
                         " (gave no answer earlier in this run; not tried again), " + refusing[0] +
                         notStored),
              std::string::npos)
        << r.err;
    // A step on a single telephone, here the fetch, gives the same reason in a full sentence and
    // not in a summary.
    EXPECT_NE(r.err.find("quillet-cli: the telephone at " + stalled[0] +
                         " gave no answer earlier in this run; not tried again\n"),
              std::string::npos);
}

TEST_F(ManyTelephonesTest, EachTelephoneOfAListSaysInOneLineHowItEnded) {
    const std::vector<std::string> phones = StartGroup(2);
    const std::string dead = RefusedAddress();
    // A comment may also follow an address on its line; the result lines below must show the
    // address without it.
    const std::string list = List(phones[0] + "  # receptie\n" + dead + "\n" + phones[1] + "\n");

    const Result r = RunCli({"-k", "load", QUILLET_SAMPLE_DIRECTORY, "push", list, "verify", list});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.err);
    // Nine lines: index 0 for load, 1 to 3 for the push results, 4 for its summary, 5 to 7 for the
    // verify results and 8 for its summary. ASSERT guards the fixed indexes used below.
    ASSERT_EQ(lines.size(), 9u) << r.err;  // the load's line, 3 + 1 for each step
    // The result lines of one step, in any order: the telephones end as they end.
    const auto results = [&lines](size_t first) {
        // A multiset ignores the order in which telephones finish but still counts repeats, so one
        // line printed twice in place of another would be noticed.
        std::multiset<std::string> step(lines.begin() + first, lines.begin() + first + 3);
        return step;
    };
    EXPECT_EQ(results(1),
              (std::multiset<std::string>{phones[0] + ": written", phones[1] + ": written",
                                          dead + ": refused the connection or is out of reach"}));
    EXPECT_TRUE(lines[4].starts_with("push " + list + ": 2 of 3 telephones written; failed: "));
    const std::string holds = ": holds the directory (13 entries)";
    // The dead telephone has another reason here than in the push: that step already found it out
    // of reach, so verify does not ask it again.
    EXPECT_EQ(results(5), (std::multiset<std::string>{
                              phones[0] + holds, phones[1] + holds,
                              dead + ": gave no answer earlier in this run; not tried again"}));

    // One telephone on its own keeps its log, and verify says what it found.
    const Result one = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "verify", phones[0]});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_GT(Lines(one.err).size(), 1u);
    EXPECT_EQ(Lines(one.err).back(), phones[0] + holds);
    // --verbose: every telephone's log lines after its address, as they come.
    const Result verbose = RunCli({"--verbose", "--only-changed", "load", QUILLET_SAMPLE_DIRECTORY,
                                   "push", List(phones[0] + "\n")});
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    const std::vector<std::string> logged = Lines(verbose.err);
    // The first line belongs to load and the last is the summary; neither is about one telephone's
    // log, so neither has the prefix.
    for (size_t i = 1; i + 1 < logged.size(); ++i) {
        EXPECT_TRUE(logged[i].starts_with("[" + phones[0] + "] ")) << logged[i];
    }
    EXPECT_NE(verbose.err.find("[" + phones[0] + "] unchanged\n"), std::string::npos);
    // Quiet and verbose contradict each other, so giving both is a usage error with status 2.
    EXPECT_EQ(RunCli({"-qv", "print"}).status, 2);
}

TEST_F(ManyTelephonesTest, QuietShowsOnlyFailures) {
    const std::vector<std::string> alive = StartGroup(2);
    const std::string dead = RefusedAddress();
    const std::string good = List(alive[0] + "\n" + alive[1] + "\n");
    const std::string mixed = List(alive[0] + "\n" + dead + "\n");

    // The sample's check has warnings only (numbers a telephone cannot dial): it passes.
    Result r = RunCli({"--quiet", "load", QUILLET_SAMPLE_DIRECTORY, "check", "push", good, "verify",
                       good, "push", alive[0], "save", (dir_ / "a.qlf").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // Without --quiet the same run shows the warnings, the log and the summaries.
    r = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "check", "push", good});
    // The control for the silence above: the same kind of steps do have something to print, so the
    // empty output is the work of --quiet.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("number holds characters a telephone cannot dial\n"), std::string::npos);
    EXPECT_TRUE(r.err.ends_with("push " + good + ": 2 of 2 telephones written\n")) << r.err;

    // Quiet, a failure is one plain line: the summary names the telephone and why.
    r = RunCli({"--quiet", "load", QUILLET_SAMPLE_DIRECTORY, "push", mixed});
    EXPECT_EQ(r.status, 1);
    // The comparison covers all of standard error, so a load line or a separate result line for
    // either telephone would fail it.
    EXPECT_EQ(r.err, "push " + mixed + ": 1 of 2 telephones written; failed: " + dead +
                         " (refused the connection or is out of reach)\n");

    // A single telephone has no summary to carry the failure, so the quiet run prints the step's
    // own error line.
    r = RunCli({"--quiet", "fetch", dead});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quillet-cli: the telephone at " + dead +
                         " refused the connection or is out of reach\n");
}

TEST_F(ManyTelephonesTest, AListThatCannotBeUsedFailsTheStep) {
    const std::string missing = (dir_ / "missing.txt").string();
    const std::string notAddress = "10.0.0.5/pdir.htm<cr>TOFILE=" + (dir_ / "x").string();
    const std::string empty = List("# nothing\n\n");
    const std::string unsafe = List(notAddress + "\n");
    // The first two lists fail as a whole, before there is a telephone to count, and give one
    // error line without a summary. The third holds one entry that is not an address: it is
    // counted as a failed telephone, so a result line and a "0 of 1" summary follow.
    const struct {
        std::string list;
        std::string err;
    } cases[] = {
        {"@" + missing,
         "quillet-cli: Cannot open file \"" + missing + "\". No such file or directory.\n"},
        {empty, "quillet-cli: no addresses in " + empty.substr(1) + "\n"},
        {unsafe, notAddress + ": not an address; nothing was sent\npush " + unsafe +
                     ": 0 of 1 telephones written; failed: " + notAddress +
                     " (not an address; nothing was sent)\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli({"push", c.list});
        EXPECT_EQ(r.status, 1) << c.list;
        // The whole of standard error is compared, so these messages also prove that no log line
        // of a request came before them.
        EXPECT_EQ(r.err, c.err);
    }
    // The unusable entry names this path after "TOFILE="; the file must not have come into being
    // by the time the runs are over.
    EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(ManyTelephonesTest, AStepAndAListSayTheSameWordsOfAFailure) {
    // This simulator wants the password "right".
    const std::string locked = StartGroup(1, {"--user", "admin", "--password", "right"})[0];
    const std::string refusing = StartGroup(1, {"--fault", "post-error"})[0];
    const std::string netrc = (dir_ / "netrc").string();
    // The entry matches the host but has the wrong password. With credentials sent and refused,
    // the expected words are "did not accept" and not the hint to supply some.
    test::WriteFileBytes(netrc, "machine 127.0.0.1 login admin password wrong\n");
    const struct {
        std::string address;
        std::string words;
    } cases[] = {
        {locked, "did not accept the user name and password"},
        {refusing, "did not store the directory (HTTP 500)"},
        {RefusedAddress(), "refused the connection or is out of reach"},
    };
    // Each telephone is pushed to twice, once by address and once through a list of one. The words
    // must be identical; only what stands around them differs: a sentence in the first case,
    // parentheses after the address in the second.
    for (const auto& c : cases) {
        const Result single = RunCli({"--netrc-file", netrc, "push", c.address});
        EXPECT_TRUE(Lines(single.err).back().ends_with(" " + c.words)) << single.err;
        const Result list = RunCli({"--netrc-file", netrc, "push", List(c.address + "\n")});
        EXPECT_TRUE(Lines(list.err).back().ends_with(c.address + " (" + c.words + ")")) << list.err;
    }
}

TEST_F(ManyTelephonesTest, ATelephoneNeverAskedIsNotTakenForOneThatGaveNoAnswer) {
    // A netrc file libcurl cannot read fails the request before anything is sent.
    const std::string alive = StartGroup(1)[0];
    const std::string badNetrc = (dir_ / "netrc").string();
    test::WriteFileBytes(badNetrc, "machine 127.0.0.1 login \"adm\n");
    // Each row names the same telephone in two steps. Neither step reaches it, so the second must
    // report the real cause again and not claim that the telephone was silent earlier. The rows
    // cover a single step first, a list first, and an address with port 0.
    const struct {
        std::vector<std::string> args;
        std::string cause;
    } cases[] = {
        {{"--netrc-file", badNetrc, "fetch", alive, "push", alive}, "could not be asked: "},
        {{"--netrc-file", badNetrc, "push", List(alive + "\n"), "fetch", alive},
         "could not be asked: "},
        {{"fetch", "127.0.0.1:0", "verify", "127.0.0.1:0"}, "cannot be used: port 0"},
    };
    for (const auto& c : cases) {
        // -k lets the second step run after the first has failed; without it the cause could
        // appear just once.
        std::vector<std::string> args = {"-k", "-v"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.find("no answer earlier"), std::string::npos) << r.err;
        size_t causes = 0;
        // The comparison adds 0 or 1, so a line counts once however often it holds the cause. The
        // two steps must give two such lines.
        for (const std::string& line : Lines(r.err))
            causes += line.find(c.cause) != std::string::npos;
        EXPECT_EQ(causes, 2u) << r.err;
    }
}

TEST(CliConventionsTest, UsageErrorsExitTwoWithAOneLineHint) {
    // The rows cover unknown options and commands, a list where fetch takes one telephone, values
    // missing or out of range, and options without any step. 0 and 257 are both refused for
    // --jobs, and --timeout takes neither 0 nor a fraction.
    const std::vector<std::vector<std::string>> cases = {
        {"--nope", "print"},
        {"-x", "print"},
        {"bogus"},
        {"fetch", "@phones.txt"},
        {"--jobs", "0", "print"},
        {"--jobs", "257", "print"},
        {"--jobs", "x", "print"},
        {"--jobs"},
        {"--timeout", "0", "print"},
        {"--timeout", "1.5", "print"},
        {"--timeout"},
        {"--quiet"},
    };
    for (const auto& args : cases) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        const std::vector<std::string> lines = Lines(r.err);
        // Exactly two lines, the error and the hint, with nothing on standard output. ASSERT
        // protects the two indexes below.
        ASSERT_EQ(lines.size(), 2u) << r.err;
        EXPECT_TRUE(lines[0].starts_with("quillet-cli: ")) << lines[0];
        EXPECT_EQ(lines[1], "Try 'quillet-cli --help'.");
    }
}

TEST(CliConventionsTest, OptionsReachTheRun) {
    const auto parsed = ParseArguments({"--quiet", "--jobs", "3", "--timeout", "7", "-k", "print"});
    // The pointer refers into parsed, so parsed has to outlive it. It is null when the arguments
    // gave something other than a run, which the ASSERT catches before it is used.
    const auto* invocation = std::get_if<Invocation>(&parsed);
    ASSERT_NE(invocation, nullptr);
    std::ostringstream out;
    std::ostringstream err;
    const Session session(out, err, *invocation);
    EXPECT_TRUE(session.quiet);
    EXPECT_EQ(session.jobs, 3);
    // The option is in seconds and the context in milliseconds: 7 becomes 7000.
    EXPECT_EQ(session.ctx.timeoutMs, 7000u);
    EXPECT_TRUE(invocation->keepGoing);

    // std::get throws if the result is not an Invocation, which fails the test without a separate
    // check.
    const auto defaults = std::get<Invocation>(ParseArguments({"print"}));
    const Session plain(out, err, defaults);
    EXPECT_FALSE(plain.quiet);
    // Without --jobs a run uses eight at a time.
    EXPECT_EQ(plain.jobs, 8);
    EXPECT_EQ(plain.ctx.timeoutMs, 0u);  // the request's own default
}

TEST(CliConventionsTest, HelpFitsEightyColumns) {
    const Result help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(RunCli({"-h"}).out, help.out);
    for (const std::string& line : Lines(help.out)) {
        // size() counts bytes, which equals columns as long as the help text is plain ASCII.
        EXPECT_LE(line.size(), 80u) << line;
    }
    // The options are looked up with their placeholders, so renaming "N" or "SECONDS" in the help
    // text means changing them here too.
    for (const char* option : {"--jobs N", "--quiet", "--timeout SECONDS", "@FILE"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace quillet::cli
