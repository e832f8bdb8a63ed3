// SPDX-License-Identifier: GPL-3.0-or-later
// The number profile on the command line: its options, the numbers step, imports and check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli_run.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

using test::Lines;
using test::RunCli;

// Runs quillet-cli's number options end to end through RunCli: usage mistakes first, then whole
// runs on small vCard files. The first test expects wrong options to end with status 2 and a
// message on the error stream, and parses one good command line directly. The second saves an
// import as a phonebook file, which its later runs load again under different profiles, so the
// order of those runs matters. Printed entries and check's warnings are read from the output,
// summaries from the error stream.
TEST(NumberOptionsTest, WrongValuesAreUsageErrorsThatListWhatIsAllowed) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--region", "XX", "print"},
         "--region needs a country code (ISO 3166) libphonenumber knows: AC AD AE"},
        {{"--region", "", "print"}, "--region needs a country code"},
        {{"--region", "NL", "--number-form", "local", "print"},
         "--number-form needs one of: national, international"},
        {{"--region", "NL", "--outside-line", "12345", "print"},
         "--outside-line needs 1 to 4 digits"},
        {{"--region", "NL", "--outside-line", "9a", "print"}, "--outside-line needs 1 to 4 digits"},
        {{"--number-form", "international", "print"},
         "--number-form and --outside-line need --region"},
        {{"--outside-line", "0", "print"}, "--number-form and --outside-line need --region"},
        {{"print", "numbers"}, "step 'numbers' needs a number profile: give --region"},
    };
    for (const auto& c : cases) {
        const test::Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The list of regions runs to its end.
        if (std::string(c.message).ends_with("AC AD AE")) {
            // NL lies in the middle of the list, so it has a space on both sides. ZW is matched
            // without a space after it, because it may be the last code.
            EXPECT_NE(r.err.find(" NL "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(" ZW"), std::string::npos) << r.err;
        }
    }
    // Parsed without running any step, to see the stored values: "nl" becomes NL, the form's
    // capital is accepted, and --option=value works like two separate arguments.
    const auto parsed = ParseArguments(
        {"--region=nl", "--number-form=International", "--outside-line=9", "numbers"});
    // std::get throws if the parser returned something other than an Invocation, so a rejected
    // command line fails the test here.
    const auto& invocation = std::get<Invocation>(parsed);
    EXPECT_EQ(invocation.numbers, (NumberProfile{"NL", NumberForm::International, "9"}));
}

TEST(NumbersStepTest, ImportNumbersAndCheckWithAProfile) {
    const test::TempDir tmp("quillet-numbers");
    test::WriteFileBytes(tmp / "a.vcf",
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jan\r\nTEL;TYPE=WORK:+31 20 555 0101\r\n"
                         "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Balie\r\nTEL:201\r\n"
                         "END:VCARD\r\n");
    test::WriteFileBytes(tmp / "b.vcf",
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jan\r\nTEL;TYPE=WORK:+31 20 555 0101 "
                         "x12\r\nEND:VCARD\r\n");
    // Written by the first run with the number still as +31205550101; the check and numbers runs
    // below depend on that form.
    const std::string qlf = tmp.File("a.qlf");
    // Without a profile: as ever.
    test::Result r = RunCli({"import", tmp.File("a.vcf"), "save", qlf, "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out)[0], "1;Jan;+31205550101\r");
    EXPECT_EQ(Lines(r.out)[1], "2;Balie;201\r");

    // check warns about the number not in the form and fails on nothing.
    r = RunCli({"--region", "NL", "load", qlf, "check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out)[0],
              "WARNING: entry 1: calls from this number arrive as 0205550101: its name will not "
              "show");
    // One line only: the short number 201 of entry 2 draws no warning.
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;

    r = RunCli({"--region", "NL", "import", tmp.File("b.vcf"), "print", "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The extension x12 moves from the number to the name, and +31 becomes the national 0. That is
    // the form check expects, hence no warning below.
    EXPECT_EQ(Lines(r.out)[0], "1;Jan x12;0205550101\r");
    EXPECT_NE(r.err.find("1 with an extension, 0 numbers not recognised"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;

    r = RunCli({"--region", "NL", "--number-form", "international", "--outside-line", "0", "load",
                qlf, "numbers", "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out)[0], "1;Jan;0+31205550101\r");
    EXPECT_EQ(Lines(r.out)[1], "2;Balie;201\r");
    EXPECT_NE(r.err.find("1 number rewritten in the international form of NL; 0 extensions "
                         "moved to the name, 0 numbers not recognised"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace quillet::cli
