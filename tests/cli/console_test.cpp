// SPDX-License-Identifier: GPL-3.0-or-later
// Names on standard output: in the terminal's character set on a terminal, the file's bytes in a
// file or a pipe.
#include "cli/console.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

TEST(ConsoleTextTest, ATerminalGetsNamesInItsCharacterSet) {
    struct Case {
        ConsoleOutput output;
        const char* cp1252;
        const char* shown;
    };
    const Case cases[] = {
        // A file or a pipe: the bytes as they are.
        {{false, ""}, "Zo\xEB M\xFCller \x80", "Zo\xEB M\xFCller \x80"},
        {{true, "UTF-8"}, "Zo\xEB M\xFCller \x80", "Zo\xC3\xAB M\xC3\xBCller \xE2\x82\xAC"},
        {{true, "utf8"}, "Zo\xEB", "Zo\xC3\xAB"},
        // The euro sign sits elsewhere in Latin-9; Latin-1 lacks it.
        {{true, "ISO-8859-15"}, "Zo\xEB \x80", "Zo\xEB \xA4"},
        {{true, "ISO-8859-1"}, "Zo\xEB \x80", "Zo\xEB ?"},
        // The C locale's set: ASCII, with "?" for what it lacks (not ICU's invisible SUB).
        {{true, "ANSI_X3.4-1968"}, "Zo\xEB M\xFCller", "Zo? M?ller"},
        {{true, "IBM850"}, "Zo\xEB", "Zo\x89"},
        // No set, or one ICU does not know: UTF-8, what terminals show today.
        {{true, ""}, "Zo\xEB", "Zo\xC3\xAB"},
        {{true, "no-such-set"}, "Zo\xEB", "Zo\xC3\xAB"},
    };
    for (const Case& c : cases) {
        const ConsoleText console(c.output);
        EXPECT_EQ(console.FromCp1252(c.cp1252), c.shown) << c.output.charset;
    }
}

TEST(ConsoleTextTest, Utf8TextReachesAPipeUnchangedAndATerminalInItsSet) {
    const std::string utf8 = "Zo\xC3\xAB";
    EXPECT_EQ(ConsoleText().FromUtf8(utf8), utf8);
    EXPECT_EQ(ConsoleText({true, "UTF-8"}).FromUtf8(utf8), utf8);
    EXPECT_EQ(ConsoleText({true, "ISO-8859-1"}).FromUtf8(utf8), "Zo\xEB");
    EXPECT_EQ(ConsoleText({true, "ANSI_X3.4-1968"}).FromUtf8(utf8), "Zo?");
}

// The real program, its standard output a pseudo-terminal (script) or a pipe.
class ConsoleOutputTest : public ::testing::Test {
protected:
    // Standard output of command run by the shell.
    static std::string Output(const std::string& command) {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string out;
        std::array<char, 4096> buffer{};
        for (size_t n; pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
            out.append(buffer.data(), n);
        return out;
    }
    // quillet-cli with args in the locale, standard error dropped.
    static std::string Command(const std::string& locale, const std::string& args) {
        return "LC_ALL=" + locale + " " + QUILLET_CLI + " " + args + " 2>/dev/null";
    }
    static std::string OnTerminal(const std::string& locale, const std::string& args) {
        return Output("LC_ALL=" + locale + " script -qec \"" + Command(locale, args) +
                      "\" /dev/null");
    }
    static std::string InPipe(const std::string& locale, const std::string& args) {
        return Output(Command(locale, args) + " | cat");
    }

    test::TempDir tmp_{"quillet-console"};
    const std::string book_ = tmp_.File("book.qlf");
};

TEST_F(ConsoleOutputTest, PrintShowsNamesOnATerminalAndKeepsTheFileBytesInAPipe) {
    test::WriteFileBytes(book_, "1;Zo\xEB M\xFCller;0612345678\r\n");
    const std::string print = "load " + book_ + " print";

    EXPECT_NE(OnTerminal("C.UTF-8", print).find("1;Zo\xC3\xAB M\xC3\xBCller;0612345678"),
              std::string::npos);
    EXPECT_NE(OnTerminal("C", print).find("1;Zo? M?ller;0612345678"), std::string::npos);

    // print > backup.qlf: the same bytes load again, whatever the locale.
    const std::string piped = InPipe("C.UTF-8", print);
    EXPECT_EQ(piped.rfind("1;Zo\xEB M\xFCller;0612345678\r\n2;;\r\n", 0), 0u);
    const std::string backup = tmp_.File("backup.qlf");
    test::WriteFileBytes(backup, piped);
    EXPECT_EQ(InPipe("C", "load " + backup + " print"), piped);
}

TEST_F(ConsoleOutputTest, VerifyQuotesNamesInTheTerminalsSet) {
    test::PhoneSimProcess phone(QUILLET_PHONE_SIM, {"--maxlength", "20", "--truncate"});
    test::WriteFileBytes(book_, "1;Zo\xEB M\xFCller-Jansen;0612345678\r\n");
    const std::string list = tmp_.File("phones.txt");
    test::WriteFileBytes(list, phone.Address() + "\n");

    for (const std::string& where : {phone.Address(), "@" + list}) {
        const std::string verify = "load " + book_ + " push " + where + " verify " + where;
        // Lines of verify are UTF-8 in a pipe, as before.
        EXPECT_NE(InPipe("C", verify).find("telephone has \"n=Zo\xC3\xAB M\xC3\xBCller-Jansen;"),
                  std::string::npos)
            << where;
        EXPECT_NE(OnTerminal("C", verify).find("telephone has \"n=Zo? M?ller-Jansen;"),
                  std::string::npos)
            << where;
    }
}

}  // namespace
}  // namespace quillet::cli
