// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli's steps in the Windows build against the simulated telephones of the test run:
// fetch, print, push, verify, a wrong password, and files with names outside the code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/console.hpp"
#include "cli_run.hpp"
#include "core/win32_text.hpp"
#include "support/simulators.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

using test::Result;
using test::RunCli;
using test::SimulatorAddress;

// Runs command lines through RunCli against simulators that are already running and are looked up
// by name with SimulatorAddress, one open and two that ask for a password. PasswordFromEnvironment
// stands in for the system's password sources: it answers for the one variable the program asks
// for and gives nothing from the other sources, so a run neither reads the real environment nor
// waits for input. Files are created under wide names and passed to the program as UTF-8.
cli::PasswordSources PasswordFromEnvironment(const std::string& password) {
    return {[password](const std::string& name) -> std::optional<std::string> {
                if (name == cli::kPasswordVariable) return password;
                return std::nullopt;
            },
            [] { return false; }, [](const std::string&) { return std::nullopt; }};
}

TEST(CliOnWindows, FetchPrintsTheHundredEntriesWithCrLf) {
    const Result r = RunCli({"fetch", SimulatorAddress("QUILLET_SIM_OPEN"), "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Lines splits at "\n" and would accept bare line feeds too, so the "\r\n" is checked
    // separately on the last two bytes.
    EXPECT_EQ(test::Lines(r.out).size(), 100u);
    EXPECT_EQ(r.out.rfind("1;", 0), 0u);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
}

TEST(CliOnWindows, PushAndVerifyWithAPasswordFromTheEnvironment) {
    const test::TempDir dir;
    const std::string file = win32::Utf8FromWide((dir.path() / L"Zo\u00EB.qlf").wstring());
    test::WriteFileBytes(dir.path() / L"Zo\u00EB.qlf", "1;Zo\xEB;0201234567\r\n2;Piet;112\r\n");
    for (const char* variable : {"QUILLET_SIM_BASIC", "QUILLET_SIM_DIGEST"}) {
        SCOPED_TRACE(variable);
        const std::string address = SimulatorAddress(variable);
        // Verify follows push in the same run and compares the telephone with the entries just
        // loaded, so status 0 covers both sending and storing.
        const Result r =
            RunCli({"--user", test::kSimUser, "load", file, "push", address, "verify", address},
                   PasswordFromEnvironment(test::kSimPassword));
        EXPECT_EQ(r.status, 0) << r.err;
        // The password must not turn up in the messages, even when the run succeeds.
        EXPECT_EQ(r.err.find(test::kSimPassword), std::string::npos);
    }
}

TEST(CliOnWindows, AWrongPasswordFailsTheStepAndSaysSo) {
    for (const char* variable : {"QUILLET_SIM_BASIC", "QUILLET_SIM_DIGEST"}) {
        SCOPED_TRACE(variable);
        const std::string address = SimulatorAddress(variable);
        const Result r =
            RunCli({"--user", test::kSimUser, "fetch", address}, PasswordFromEnvironment("wrong"));
        // A refused password is a failed step and gives 1; status 2 is kept for usage errors.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("quillet-cli: the telephone at " + address), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("did not accept the user name and password"), std::string::npos)
            << r.err;
    }
}

TEST(CliOnWindows, SaveAndLoadANameOutsideTheCodePage) {
    const test::TempDir dir;
    // "Dvořák.qlf": the ANSI code page has no "ř".
    const std::string file = win32::Utf8FromWide((dir.path() / L"Dvo\u0159\u00E1k.qlf").wstring());
    const Result saved = RunCli({"fetch", SimulatorAddress("QUILLET_SIM_OPEN"), "save", file});
    ASSERT_EQ(saved.status, 0) << saved.err;
    // A second run has to find the file by the same UTF-8 name, so save and load must convert it
    // alike.
    const Result printed = RunCli({"load", file, "print"});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(test::Lines(printed.out).size(), 100u);
}

// A console's output code page by the name StandardOutput gives it: cmd.exe's 850 shows "ë" as
// 0x89, and after chcp 65001 the console takes UTF-8.
TEST(CliOnWindows, NamesReachAConsoleInItsCodePage) {
    EXPECT_EQ(cli::ConsoleText({true, "cp850"}).FromCp1252("Zo\xEB"), "Zo\x89");
    EXPECT_EQ(cli::ConsoleText({true, "cp1252"}).FromCp1252("Zo\xEB"), "Zo\xEB");
    EXPECT_EQ(cli::ConsoleText({true, "UTF-8"}).FromCp1252("Zo\xEB"), "Zo\xC3\xAB");
    // Without arguments the output counts as no terminal, and the bytes pass unchanged.
    EXPECT_EQ(cli::ConsoleText().FromCp1252("Zo\xEB"), "Zo\xEB");
}

TEST(CliOnWindows, ATelephoneThatRefusesFailsWithExitStatusOne) {
    const Result r = RunCli({"fetch", test::RefusedAddress()});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace quillet
