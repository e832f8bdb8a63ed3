// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "cli_run.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

namespace fs = std::filesystem;
using test::PhoneSimProcess;
using test::ReadFileBytes;
using test::RefusedAddress;
using test::Result;
using test::RunCli;

// Drives quillet-cli from its arguments to its exit status, standard output and standard error.
// Most tests call RunCli in their own process, against simulated telephones and files in a
// temporary folder that belongs to the one test; two start the built program through a shell, for
// what only a real process shows. The steps of one command line work in turn on one phonebook in
// memory, so a test chains them and then prints, or reads the telephone back. The tests expect
// status 0 for success, 1 for a failed step and 2 for a usage error.
class CliTest : public ::testing::Test {
protected:
    // A simulated telephone whose directory lives in its own copy of a file (empty when none).
    std::unique_ptr<PhoneSimProcess> StartPhone(const std::string& name, const fs::path& from = {},
                                                const std::string& model = "SPA922") {
        // The simulator gets a copy, so the sample stays as it was whatever a test pushes. Two
        // telephones with a directory need different names in one test: copy_file throws when its
        // target exists.
        const fs::path file = dir_ / (name + ".qlf");
        if (!from.empty()) fs::copy_file(from, file);
        std::vector<std::string> args = {"--model", model};
        if (!from.empty()) args.insert(args.end(), {"--directory", file.string()});
        return std::make_unique<PhoneSimProcess>(QUILLET_PHONE_SIM, args);
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed
    // fetch the caller goes on with whatever was printed.
    std::string Print(const std::string& address) {
        const Result r = RunCli({"fetch", address, "print"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    test::TempDir tmp_{"quillet-cli"};
    // Must stay below tmp_: members are initialised in the order they are declared, and this one
    // reads tmp_.
    const fs::path dir_ = tmp_.path();
};

TEST_F(CliTest, BackupThenRestoreGivesIdenticalEntries) {
    auto source = StartPhone("source", QUILLET_SAMPLE_DIRECTORY);
    // Another model than the source, so the backup has to survive a move between telephone types.
    auto target = StartPhone("target", {}, "SPA502G");
    const std::string backup = (dir_ / "backup.qlf").string();

    const Result saved = RunCli({"fetch", source->Address(), "save", backup});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.err.find(" records geschreven naar " + backup + "\n"), std::string::npos);

    const Result restored = RunCli({"load", backup, "push", target->Address()});
    ASSERT_EQ(restored.status, 0) << restored.err;

    // Both telephones are read again after the push, so the comparison rests on what they now
    // serve and not on the exit status alone.
    const std::string original = Print(source->Address());
    EXPECT_EQ(Print(target->Address()), original);
    EXPECT_EQ(ReadFileBytes(backup), original);  // print uses the file's line format
}

TEST_F(CliTest, CopiesOneTelephoneToTwoOthers) {
    auto source = StartPhone("source", QUILLET_SAMPLE_DIRECTORY);
    auto second = StartPhone("second");
    auto third = StartPhone("third", {}, "SPA502G");

    // One fetch feeds both pushes: the first push must leave the phonebook in memory unchanged for
    // the second.
    const Result r =
        RunCli({"fetch", source->Address(), "push", second->Address(), "push", third->Address()});
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string original = Print(source->Address());
    EXPECT_EQ(Print(second->Address()), original);
    EXPECT_EQ(Print(third->Address()), original);
}

TEST_F(CliTest, SortOrdersByNameBytesStablyAfterRemovingEmptyRows) {
    const std::string file = (dir_ / "unsorted.qlf").string();
    {
        // The inner block closes the stream, so the bytes are on disk before RunCli opens the
        // file; binary mode keeps each line end as written.
        std::ofstream out(file, std::ios::binary);
        out << "1;bert;1\r\n2;Bert;2\r\n3;;3\r\n4;   ;\r\n5;Anna;5\r\n6; Zed;6\r\n"
               "7;10 Ann;7\r\n8;\xC9mile;8\r\n9;Anna;9b\r\n10;Ann;10\r\n11;anna;11\r\n"
               "12;;\r\n13;Cees ;13\r\n";
    }
    // An empty name first; then space, digits, capitals, lower case, codes above 127; a prefix
    // before the longer name; equal names keep their order; each number stays with its name;
    // the blank row is gone and the entry numbers stay in place.
    std::string expected =
        "1;;3\r\n2; Zed;6\r\n3;10 Ann;7\r\n4;Ann;10\r\n5;Anna;5\r\n6;Anna;9b\r\n7;Bert;2\r\n"
        "8;Cees ;13\r\n9;anna;11\r\n10;bert;1\r\n11;\xC9mile;8\r\n";
    // A print shows 100 rows. Of the 13 loaded, rows 4 and 12 have a blank name and no number and
    // go; row 3 stays for its number. That leaves 11, so rows 12 to 100 are empty.
    for (int row = 12; row <= 100; ++row) expected += std::to_string(row) + ";;\r\n";

    const Result r = RunCli({"load", file, "sort", "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
}

TEST_F(CliTest, RowCommandsActLikeTheMenu) {
    const std::string file = (dir_ / "rows.qlf").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << "1;Anna;100\r\n2;   ;\r\n3;Bert;300\r\n";
    }
    // copy of a blank row is not offered, so the paste brings back the earlier copy of row 1;
    // paste before any copy does nothing.
    Result r =
        RunCli({"load", file, "paste", "5", "copy", "1", "copy", "2", "paste", "3", "print"});
    // The paste at 3 inserts and does not overwrite: Bert moves from row 3 to row 4. The four
    // expected lines are 12 + 8 + 12 + 12 = 44 bytes.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 44), "1;Anna;100\r\n2;   ;\r\n3;Anna;100\r\n4;Bert;300\r\n");

    // This run loads the file afresh. Cleanup drops the blank row 2, giving Anna, Bert; the insert
    // at 1 moves them to rows 2 and 3; the delete at 3 then hits Bert and leaves Anna alone.
    r = RunCli({"load", file, "cleanup", "insert", "1", "delete", "3", "print"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 25), "1;;\r\n2;Anna;100\r\n3;;\r\n4;;");
}

TEST_F(CliTest, UsageErrorsExitTwoBeforeAnyStepRuns) {
    const std::string out = (dir_ / "never.qlf").string();
    // Apart from the empty command line, every case holds a valid save. Were steps run while the
    // arguments are still being read, the saves placed first would create the file before the
    // mistake was found. Row numbers 0, 100, -1 and 1x are refused at this stage too.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"save", out, "bogus"},
        {"save", out, "fetch"},
        {"save", out, "insert", "0"},
        {"save", out, "delete", "100"},
        {"save", out, "copy", "1x"},
        {"save", out, "paste", "-1"},
        {"--nope", "save", out},
    };
    for (const auto& args : cases) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        // rfind with position 0 can match only at the start, so this checks the prefix of the
        // message.
        EXPECT_EQ(r.err.rfind("quillet-cli: ", 0), 0u) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(CliTest, HelpShowsTheBackupExample) {
    const Result r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("quillet-cli fetch 10.0.0.5 save backup.qlf"), std::string::npos);
}

TEST_F(CliTest, VersionIsOneLineOnStandardOutput) {
    // --version ends the options: steps after it do not run.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--version"}, {"--keep-going", "--version"}, {"--version", "print"}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args);
        // regex_match must cover the whole output, so rows from the print in the third case would
        // fail it.
        EXPECT_TRUE(std::regex_match(r.out, std::regex("quillet-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
            << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliTest, FileErrorIsOneLineWithTheBoxText) {
    const std::string missing = (dir_ / "missing.qlf").string();
    const Result r = RunCli({"load", missing, "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");  // stopped before print
    EXPECT_EQ(r.err,
              "quillet-cli: Cannot open file \"" + missing + "\". No such file or directory.\n");
}

TEST_F(CliTest, FailedFetchStopsTheRunSoNothingIsPosted) {
    auto target = StartPhone("target", QUILLET_SAMPLE_DIRECTORY);
    const std::string before = Print(target->Address());
    // Nothing listens on this port, so the fetch fails at the connection and the push after it
    // must not run.
    const std::string unreachable = RefusedAddress();

    const Result r = RunCli({"fetch", unreachable, "push", target->Address()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("http: FAILURE"), std::string::npos) << r.err;
    EXPECT_EQ(Print(target->Address()), before);
    // Besides the page the telephone serves, its directory file must still equal the sample byte
    // for byte.
    EXPECT_EQ(ReadFileBytes(dir_ / "target.qlf"), ReadFileBytes(QUILLET_SAMPLE_DIRECTORY));
}

TEST_F(CliTest, AFetchOfACutOffPageLeavesTheDirectoryAsItWas) {
    // The page stops after row 3. Its rows carry the name Nieuw, so a fetch that stored rows as it
    // read them would show up in the print.
    std::string page = "<html><body><table>\n";
    for (int n = 1; n <= 3; ++n) {
        page += "<tr><td>" + std::to_string(n) + ".<td><input name=\"x" + std::to_string(n) +
                "\" value=\"n=Nieuw;p=" + std::to_string(n) + "\">\n";
    }
    test::RawListener phone({test::RawScript{test::HttpReply("HTTP/1.0 200 OK", page)}});
    const std::string book = (dir_ / "book.qlf").string();
    // The unnamed stream is destroyed at the end of this statement, which writes the file out
    // before the load below.
    std::ofstream(book, std::ios::binary) << "1;1;Anna;100\r\n2;2;Bert;200\r\n";
    const std::string loaded = RunCli({"load", book, "print"}).out;

    // The fetch fails at row 4, and --keep-going lets the print run all the same, which shows the
    // phonebook the failed fetch left behind.
    const Result r = RunCli({"--keep-going", "load", book, "fetch", phone.Address(), "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot read 4\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, loaded);
}

TEST_F(CliTest, KeepGoingRunsTheRemainingStepsAndStillFails) {
    const std::string out = (dir_ / "out.qlf").string();
    // Two steps fail here, an empty address and a missing file, and the save after them still
    // writes its 100 empty rows. An empty address counts as a failed step, status 1, and not as a
    // usage error.
    const Result r =
        RunCli({"--keep-going", "fetch", "", "load", (dir_ / "x.qlf").string(), "save", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("FOUT: Toestel IP is niet ingegeven\n", 0), 0u) << r.err;
    EXPECT_TRUE(fs::exists(out));
    EXPECT_NE(r.err.find("100 regels, 0 records geschreven naar " + out), std::string::npos);
}

TEST_F(CliTest, ProgramExitStatusReachesTheShell) {
    const auto status = [](const std::string& args) {
        const std::string command = std::string(QUILLET_CLI) + " " + args + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, from which the exit code must be taken; -1 stands for
        // a program that did not exit normally, and matches none of the expected codes.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("--help"), 0);
    // A print with nothing loaded is no error.
    EXPECT_EQ(status("print"), 0);
    EXPECT_EQ(status("load /nonexistent/x.qlf"), 1);
    EXPECT_EQ(status("frobnicate"), 2);
}

TEST_F(CliTest, IcuIsLoadedOnlyForATextTheCodePageLacks) {
    auto phone = StartPhone("phone", QUILLET_SAMPLE_DIRECTORY);
    const fs::path latin = dir_ / "latin.vcf";
    const fs::path czech = dir_ / "czech.vcf";
    test::WriteFileBytes(latin,
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jos\xC3\xA9\r\nTEL:1\r\nEND:VCARD\r\n");
    test::WriteFileBytes(
        czech, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dvo\xC5\x99\xC3\xA1k\r\nTEL:1\r\nEND:VCARD\r\n");
    // The dynamic loader names every library it opens.
    const auto loaded = [this](const std::string& args) {
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "loader.txt";
        // The loader writes its report to standard error, so the two streams go to separate files.
        // Each call overwrites both, so the result belongs to that run alone.
        const std::string command = "LD_DEBUG=files " + std::string(QUILLET_CLI) + " " + args +
                                    " >'" + out.string() + "' 2>'" + err.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(err);
        return std::pair{ReadFileBytes(err).find("libicuuc") != std::string::npos,
                         ReadFileBytes(out)};
    };
    // If the program were linked against ICU, the loader would name the library even for
    // --version; these three runs show it is opened on demand.
    EXPECT_FALSE(loaded("--version").first);
    EXPECT_FALSE(loaded("fetch " + phone->Address() + " print").first);
    EXPECT_FALSE(loaded("import '" + latin.string() + "' print").first);
    const auto [icu, printed] = loaded("import '" + czech.string() + "' print");
    EXPECT_TRUE(icu);
    // The code page has á, kept as the single byte E1, but not ř, which becomes a plain r.
    EXPECT_EQ(printed.substr(0, 12), "1;Dvor\xE1k;1\r\n");
}

TEST_F(CliTest, AnEditorsUtf8FileLoadsInTheTelephonesCharacterSetWithALineSayingSo) {
    const fs::path file = dir_ / "editor.qlf";
    // The literal is split after the byte order mark because a hexadecimal escape takes in every
    // hex digit that follows: the 1 of the first row would become part of \xBF.
    test::WriteFileBytes(file,
                         "\xEF\xBB\xBF"
                         "1;Zo\xC3\xAB;201\n2;\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;202\n");
    const Result r = RunCli({"load", file.string(), "print"});
    EXPECT_EQ(r.status, 0) << r.err;
    // ë becomes the single byte EB and the Cyrillic name is written in Latin letters; the bare
    // line feeds come out as CR LF.
    EXPECT_TRUE(r.out.starts_with("1;Zo\xEB;201\r\n2;Ivan;202\r\n3;;\r\n")) << r.out;
    EXPECT_EQ(r.err, "2 regels, 2 records geladen uit " + file.string() + "\n" + file.string() +
                         " is UTF-8: its text was put into the telephone's character set\n");
}

// A NUL byte would end the file early: the load fails, nothing reaches the directory; UTF-16
// with its mark is read; a UTF-8 file's stray byte is told.
TEST_F(CliTest, ANulByteFailsTheLoadAndUtf16AndStrayBytesAreRead) {
    const fs::path nul = dir_ / "with-nul.qlf";
    // The length is given because a string built from a plain literal ends at its first NUL. The
    // two lines are 7 + 8 = 15 bytes.
    test::WriteFileBytes(nul, std::string("1;A;1\r\n2;B\0;2\r\n", 15));
    const Result refused = RunCli({"load", nul.string(), "print"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "quillet-cli: Cannot load \"" + nul.string() +
                               "\": it holds a NUL byte (line 2), which no phonebook file "
                               "holds; nothing was loaded.\n");

    const fs::path utf16 = dir_ / "unicode.qlf";
    // Big-endian text: 2 bytes of mark and 7 characters of 2 bytes make 16. The literal is split
    // before the digits 1 and 2, which would otherwise extend the \0 into another octal escape.
    // The text has no line end, and its one row must still load.
    test::WriteFileBytes(utf16, std::string("\xFE\xFF\0"
                                            "1\0;\0Z\0o\0\xEB\0;\0"
                                            "2",
                                            16));
    const fs::path stray = dir_ / "stray.qlf";
    // The FF after ë can occur nowhere in UTF-8; it turns into a question mark and the load still
    // succeeds.
    test::WriteFileBytes(stray,
                         "\xEF\xBB\xBF"
                         "1;Zo\xC3\xAB\xFF;201\r\n");
    const Result r = RunCli({"load", utf16.string(), "print", "load", stray.string(), "print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("1;Zo\xEB;2\r\n2;;\r\n")) << r.out;
    // Searched for anywhere, because the first print's 100 rows come before it.
    EXPECT_NE(r.out.find("1;Zo\xEB?;201\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "1 regels, 1 records geladen uit " + utf16.string() + "\n" + utf16.string() +
                         " is UTF-16: its text was put into the telephone's character set\n"
                         "1 regels, 1 records geladen uit " +
                         stray.string() + "\n" + stray.string() +
                         " is UTF-8: its text was put into the telephone's character set\n" +
                         stray.string() + ": 1 bytes are not UTF-8 and are now \"?\"\n");
}

// A browser's spelling of a telephone's address, with "/" at the end, is the same telephone.
TEST_F(CliTest, AnAddressEndingInASlashReachesTheTelephone) {
    auto phone = StartPhone("phone", QUILLET_SAMPLE_DIRECTORY);
    auto other = StartPhone("other");
    const std::string slashed = "http://" + phone->Address() + "/";
    // The push address ends in two slashes, so more than one must be accepted.
    const Result fetched = RunCli({"fetch", slashed, "push", other->Address() + "//"});
    EXPECT_EQ(fetched.status, 0) << fetched.err;
    EXPECT_EQ(Print(other->Address()), Print(phone->Address()));
    const fs::path list = dir_ / "phones.txt";
    test::WriteFileBytes(list, slashed + "\nhttp://" + other->Address() + "/\n");
    // The verify takes its telephones from the list file named after the @. Both hold the same
    // directory after the push above, so it must succeed for each.
    const Result many = RunCli({"fetch", slashed, "verify", "@" + list.string()});
    EXPECT_EQ(many.status, 0) << many.err;
}

}  // namespace
}  // namespace quillet::cli
