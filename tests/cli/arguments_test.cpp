// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as other GNU tools read theirs: long options with "=" or a separate value,
// short options alone or bundled, options only before the first step.
#include <gtest/gtest.h>

#include "cli/cli.hpp"
#include "cli/step_table.hpp"

namespace quillet::cli {
namespace {

using Args = std::vector<std::string>;

// Checks ParseArguments on its own, running no step: a test hands it a vector of words and looks
// into the variant that comes back, an Invocation holding the options and steps or a UsageError
// holding a message. UsageOf reduces that variant to the message and gives an empty text when the
// words were accepted, so a refusal can be compared as one string. Where a test loops over a
// table, a failure prints the words of its row.
std::string UsageOf(const Args& args) {
    const auto parsed = ParseArguments(args);
    const auto* usage = std::get_if<UsageError>(&parsed);
    return usage ? usage->message : "";
}

TEST(ArgumentsTest, OptionsReadAsGnuToolsReadThem) {
    // The first row gives no options and so fixes the defaults the other rows build on: 8 jobs,
    // timeout 0, both flags off. In "-qkj3" the letters q and k take no value and j takes the rest
    // of the word, which gives 3 jobs with both flags set.
    const struct {
        Args args;
        int jobs;
        int timeout;
        bool quiet;
        bool keepGoing;
    } cases[] = {
        {{"print"}, 8, 0, false, false},
        {{"--jobs=4", "print"}, 4, 0, false, false},
        {{"--jobs", "4", "print"}, 4, 0, false, false},
        {{"-j", "4", "print"}, 4, 0, false, false},
        {{"-j4", "print"}, 4, 0, false, false},
        {{"--jo=4", "print"}, 4, 0, false, false},  // an unambiguous beginning of the name
        {{"--timeout=5", "print"}, 8, 5, false, false},
        {{"--timeout", "5", "print"}, 8, 5, false, false},
        {{"-q", "print"}, 8, 0, true, false},
        {{"--quiet", "print"}, 8, 0, true, false},
        {{"-kq", "print"}, 8, 0, true, true},
        {{"-qkj3", "print"}, 3, 0, true, true},
        {{"-k", "-j", "2", "--jobs=5", "print"}, 5, 0, false, true},  // the last one counts
        {{"--", "print"}, 8, 0, false, false},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArguments(c.args);
        const auto* invocation = std::get_if<Invocation>(&parsed);
        // This must stop the test, because the lines below read through the pointer. On a refusal
        // UsageOf parses the same words again to show the message.
        ASSERT_NE(invocation, nullptr) << ::testing::PrintToString(c.args) << UsageOf(c.args);
        EXPECT_EQ(invocation->jobs, c.jobs) << ::testing::PrintToString(c.args);
        EXPECT_EQ(invocation->timeoutSeconds, c.timeout) << ::testing::PrintToString(c.args);
        EXPECT_EQ(invocation->quiet, c.quiet) << ::testing::PrintToString(c.args);
        EXPECT_EQ(invocation->keepGoing, c.keepGoing) << ::testing::PrintToString(c.args);
        // One step exactly: had the "4" after "--jobs" not been taken as the option's value, it
        // would have been read as a step.
        ASSERT_EQ(invocation->steps.size(), 1u) << ::testing::PrintToString(c.args);
        EXPECT_EQ(invocation->steps[0].definition->name, "print");
    }
}

TEST(ArgumentsTest, ValuesOfCredentialOptions) {
    // "--netrc-file" takes the next word whatever it looks like. "--netrc" is also the beginning
    // of "--netrc-file", but a full name wins over a longer one that starts with it.
    const auto parsed = ParseArguments({"--user=admin", "--netrc-file", "-n", "--netrc", "print"});
    const auto& invocation = std::get<Invocation>(parsed);
    EXPECT_EQ(invocation.credentials.user, "admin");
    EXPECT_EQ(invocation.credentials.netrcFile, "-n");  // a value may start with "-"
    EXPECT_TRUE(invocation.credentials.netrc);
}

TEST(ArgumentsTest, StepsAndTheirArgumentsStayPositional) {
    // After the first step nothing is an option: "-" is export's argument, "-q" a step name.
    const auto parsed = ParseArguments({"-q", "export", "-", "print"});
    const auto& invocation = std::get<Invocation>(parsed);
    // Four words make two steps: "-q" is an option here and "-" belongs to export. The count has
    // to hold before the steps are indexed.
    ASSERT_EQ(invocation.steps.size(), 2u);
    EXPECT_EQ(invocation.steps[0].argument, "-");
    EXPECT_EQ(UsageOf({"print", "-q"}), "unknown step '-q'");
    EXPECT_EQ(UsageOf({"print", "--jobs=2"}), "unknown step '--jobs=2'");
}

TEST(ArgumentsTest, RejectedOptionsSayWhy) {
    // A refused value is reported under the long name even when "-j" was typed, while an unknown
    // letter in a bundle is quoted alone: "-kx" gives '-x'. "--net" begins both "--netrc" and
    // "--netrc-file", so neither is chosen.
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{"-x", "print"}, "unknown option '-x'"},
        {{"-kx", "print"}, "unknown option '-x'"},
        {{"--nope", "print"}, "unknown option '--nope'"},
        {{"--nope=1", "print"}, "unknown option '--nope=1'"},
        {{"--net", "print"}, "option '--net' is ambiguous"},
        {{"--quiet=1", "print"}, "--quiet takes no value"},
        {{"--keep-going=yes", "print"}, "--keep-going takes no value"},
        {{"-j"}, "--jobs needs a number from 1 to 256"},
        {{"--jobs"}, "--jobs needs a number from 1 to 256"},
        {{"--jobs="}, "--jobs needs a number from 1 to 256"},
        {{"-j", "x", "print"}, "--jobs needs a number from 1 to 256"},
        {{"--timeout", "1.5", "print"}, "--timeout needs a number from 1 to 4000000"},
        {{"--timeout", "+5", "print"}, "--timeout needs a number from 1 to 4000000"},
        {{"--user"}, "--user needs a value"},
        {{"--user=", "print"}, "--user needs a value"},
        {{"-q"}, "no steps given"},
        {{"-q", "--"}, "no steps given"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsageOf(c.args), c.message) << ::testing::PrintToString(c.args);
    }
}

TEST(ArgumentsTest, EachReadStartsAfresh) {
    // A read that stops inside a bundle of short options leaves the option reader halfway
    // through it; the next read must not carry on from there.
    EXPECT_EQ(UsageOf({"-xq", "print"}), "unknown option '-x'");
    const auto parsed = ParseArguments({"-k", "print"});
    const auto& invocation = std::get<Invocation>(parsed);
    // The "q" was still unread when the first call stopped at "x"; left over, it would set quiet
    // here.
    EXPECT_FALSE(invocation.quiet);
    EXPECT_TRUE(invocation.keepGoing);
    ASSERT_EQ(invocation.steps.size(), 1u);
}

TEST(ArgumentsTest, HelpAndVersionEndTheOptions) {
    // These lines would otherwise be refused, for an unknown option or for having no step, so
    // accepting them shows that reading ends at the help option.
    for (const Args& args : {Args{"-h", "--nope"}, Args{"-kh"}, Args{"--he"}}) {
        const auto parsed = ParseArguments(args);
        ASSERT_TRUE(std::holds_alternative<Invocation>(parsed)) << ::testing::PrintToString(args);
        EXPECT_TRUE(std::get<Invocation>(parsed).help);
    }
    EXPECT_TRUE(std::get<Invocation>(ParseArguments({"--version", "-x"})).version);
}

TEST(ArgumentsTest, UpperAndLowerBoundsAreInclusive) {
    // Each limit is tried on both sides. Row numbers run from 1 to 99, one less than the 100 rows
    // of a directory, and their length counts too: "01" is accepted but "099" is not, though its
    // value is in range.
    const struct {
        Args args;
        bool accepted;
    } cases[] = {
        {{"--jobs", "256", "print"}, true},
        {{"--jobs", "257", "print"}, false},
        {{"--jobs", "1", "print"}, true},
        {{"--jobs", "0", "print"}, false},
        {{"--timeout", "4000000", "print"}, true},
        {{"--timeout", "4000001", "print"}, false},
        {{"--timeout", "1", "print"}, true},
        {{"--timeout", "0", "print"}, false},
        {{"insert", "99"}, true},
        {{"insert", "100"}, false},
        {{"copy", "99"}, true},
        {{"copy", "100"}, false},
        {{"paste", "99"}, true},
        {{"paste", "100"}, false},
        {{"delete", "99"}, true},
        {{"delete", "100"}, false},
        {{"delete", "1"}, true},
        {{"delete", "0"}, false},
        {{"delete", "01"}, true},
        {{"delete", "099"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::holds_alternative<Invocation>(ParseArguments(c.args)), c.accepted)
            << ::testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace quillet::cli
