// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps a write undoable and telephones findable: the history kept before every write,
// history, restore and diff, --only-changed; against simulated telephones, whose own log counts
// the posts they received. The scan is in scan_test.cpp.
#include "safety_net.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillet::cli {
namespace {

namespace fs = std::filesystem;
using test::Lines;
using test::PhoneSimProcess;
using test::Result;
using test::RunCli;

TEST_F(SafetyNetTest, APushKeepsWhatTheTelephoneHeldOncePerChange) {
    const std::string phone = Start();
    const std::string folder = data_ + "/quillet/history/127.0.0.1_" + phone.substr(10);
    // Empty, then the sample, then the sample again: the third push finds what is kept already.
    for (int i = 0; i < 3; ++i) {
        const Result r = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone});
        ASSERT_EQ(r.status, 0) << r.err;
        // Expected in all three rounds: the third push adds no version, yet it still names the
        // folder where the same directory is kept.
        EXPECT_NE(r.err.find("Previous directory of the telephone kept in " + folder + "/"),
                  std::string::npos)
            << r.err;
    }
    const Result history = RunCli({"history", phone});
    EXPECT_EQ(history.status, 0);
    const std::vector<std::string> lines = Lines(history.out);
    // Three pushes leave two versions. The first kept the empty directory, the second kept the
    // sample, and the third found the sample already kept as the newest.
    ASSERT_EQ(lines.size(), 2u) << history.out;
    EXPECT_TRUE(lines[0].starts_with("1  ")) << lines[0];
    EXPECT_NE(lines[0].find(" UTC  13 entries  " + folder + "/"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" UTC  0 entries  "), std::string::npos) << lines[1];
    // Only the history skips what it has already. Without --only-changed the third push is sent
    // although it changes nothing.
    EXPECT_EQ(Posts(0, 3), 3);
}

TEST_F(SafetyNetTest, RestoreBringsATelephoneBackExactly) {
    const std::string phone = Start();
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone}).status, 0);
    ASSERT_EQ(RunCli({"load", sorted_, "push", phone}).status, 0);

    const Result r = RunCli({"restore", phone, "verify", phone});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Print(phone), SamplePrint());
    // The restore kept the sorted directory first; version 2 is now the sample's predecessor.
    EXPECT_EQ(RunCli({"restore", phone, "1", "load", sorted_, "verify", phone}).status, 0);
    EXPECT_EQ(RunCli({"restore", phone, "3", "verify", phone}).status, 0);
    EXPECT_EQ(Print(phone), SamplePrint());

    const Result missing = RunCli({"restore", phone, "99"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("quillet-cli: no version 99 kept for " + phone), std::string::npos)
        << missing.err;
    EXPECT_EQ(RunCli({"restore", phone, "0"}).status, 2);
}

TEST_F(SafetyNetTest, DiffComparesFilesTelephonesAndKeptVersions) {
    const std::string phone = Start();
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone}).status, 0);
    ASSERT_EQ(RunCli({"load", sorted_, "push", phone}).status, 0);
    const std::string sample = QUILLET_SAMPLE_DIRECTORY;

    struct Case {
        std::string a, b;
        int status;
    };
    // "#n" after an address means the n-th kept version instead of what the telephone holds now.
    // Here #1 is the sample, #2 the empty start, and the telephone itself holds the sorted
    // directory.
    const Case cases[] = {
        {sample, sample, 0},       {sorted_, phone, 0},      {phone + "#1", sample, 0},
        {phone + "#2", sample, 1},  // the empty telephone before the first push
        {sample, phone, 1},        {phone + "#1", phone, 1},
    };
    for (const Case& c : cases) {
        const Result r = RunCli({"diff", c.a, c.b});
        EXPECT_EQ(r.status, c.status) << c.a << " " << c.b << "\n" << r.err;
        // Equal directories print nothing at all. For the ones that differ this loop checks only
        // the status, and the text is checked once below.
        if (c.status == 0) {
            EXPECT_EQ(r.out, "") << c.a << " " << c.b;
        }
    }
    const Result r = RunCli({"diff", sample, phone});
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    // Entries are compared by position and not looked up by name: sorting moved another person to
    // row 1, so row 1 differs although both directories hold the same people.
    EXPECT_EQ(lines[0], "entry 1: " + sample + " has \"n=Receptie;p=200\", " + phone +
                            " has \"n=Anouk van den Berg;p=06 1234 5678\"");
    // Each entry that differs is one line on standard output, so the number of lines is also the
    // number the summary has to give.
    EXPECT_EQ(Lines(r.err).back(),
              "quillet-cli: " + std::to_string(lines.size()) + " entries differ");
    EXPECT_EQ(RunCli({"diff", sample}).status, 2);
}

// Entries that differ are what a verify found, not a page it could not use.
TEST_F(SafetyNetTest, AVerifyThatFindsDifferencesSaysSo) {
    const std::string phone = Start();
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone}).status, 0);
    // The sorted directory is loaded but not pushed, so the telephone still holds the sample and
    // the verify must find differences.
    const Result r = RunCli({"load", sorted_, "verify", phone});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err).back(), "quillet-cli: the telephone at " + phone + " holds " +
                                       std::to_string(Lines(r.out).size()) +
                                       " entries that differ");
}

TEST_F(SafetyNetTest, AHistoryFolderThatCannotBeWrittenStopsTheWriteBeforeItIsSent) {
    const std::string phone = Start();
    // A file where the data folder should be: the history folder cannot be made.
    File("data", "not a folder");
    const Result r = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone});
    EXPECT_EQ(r.status, 1);
    const std::string notKept =
        "the directory the telephone held cannot be kept, so nothing was sent: Cannot create "
        "folder \"" +
        data_ + "/quillet/history/";
    EXPECT_NE(r.err.find("\nquillet-cli: " + notKept), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nNot saved!\n"), std::string::npos) << r.err;
    const std::string list = File("phones.txt", phone + "\n");
    const Result many = RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", "@" + list});
    EXPECT_EQ(many.status, 1);
    EXPECT_TRUE(Lines(many.err).back().starts_with(
        "push @" + list + ": 0 of 1 telephones written; failed: " + phone +
        " (cannot be kept, so nothing was sent: Cannot create folder"))
        << many.err;
    EXPECT_EQ(Posts(0), 0);
    EXPECT_EQ(Print(phone), RunCli({"print"}).out);  // still empty
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
}

// One mistake (a push of the empty start directory, a load that failed or read a contacts file)
// must not wipe a telephone: an empty directory over entries needs --allow-empty.
TEST_F(SafetyNetTest, AnEmptyDirectoryIsNotWrittenOverEntriesUnlessAllowed) {
    const std::string full = Start();
    const std::string empty = Start();
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", full}).status, 0);
    const std::string refused = "quillet-cli: the telephone at " + full +
                                " holds 13 entries and the directory to write is empty, so "
                                "nothing was sent (--allow-empty writes it)";
    const std::string contacts = File("contacts.csv", "Naam,Nummer\nJan,201\n");
    // The telephone keeps no entry without a name, and names of blanks show nothing: these
    // post an empty directory too.
    const std::string numbers = File("numbers.qlf", "1;;201\r\n2;;202\r\n100;;299\r\n");
    const std::string blanks = File("blanks.qlf", "1; ;201\r\n2;   ;202\r\n");
    const std::string nameless =
        File("nameless.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:201\r\nEND:VCARD\r\n");
    const std::string list = File("phones.txt", full + "\n" + empty + "\n");
    const std::vector<std::vector<std::string>> mistakes = {
        {"push", full},
        {"-k", "load", tmp_.File("missing.qlf"), "push", full},
        {"-k", "load", contacts, "push", full},
        {"restore", full},  // the version kept before the first push: empty
        {"load", numbers, "push", full},
        {"load", blanks, "push", full},
        {"-k", "import", nameless, "push", full},
        {"--only-changed", "load", numbers, "push", full},
    };
    for (const std::vector<std::string>& args : mistakes) {
        SCOPED_TRACE(Joined(args));
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(Lines(r.err).back(), refused) << r.err;
        EXPECT_NE(r.err.find("\nNot saved!\n"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Posts(0, 1), 1);
    EXPECT_EQ(Print(full), SamplePrint());

    // Each telephone of a list decides for itself: the empty one takes the empty directory.
    const std::string wipes = "; failed: " + full +
                              " (holds 13 entries and the directory to write is empty, so "
                              "nothing was sent (--allow-empty writes it))";
    const struct {
        std::vector<std::string> args;
        std::string summary;
    } lists[] = {
        {{"push", "@" + list}, "1 of 2 telephones written"},
        {{"load", numbers, "push", "@" + list}, "1 of 2 telephones written"},
        // The empty telephone already holds what a post of numbers alone leaves.
        {{"--only-changed", "load", numbers, "push", "@" + list},
         "0 of 2 telephones written, 1 unchanged"},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(Joined(c.args));
        const Result many = RunCli(c.args);
        EXPECT_EQ(many.status, 1);
        EXPECT_EQ(Lines(many.err).back(), "push @" + list + ": " + c.summary + wipes) << many.err;
        EXPECT_EQ(Print(full), SamplePrint());
    }

    const Result allowed = RunCli({"--allow-empty", "push", "@" + list});
    EXPECT_EQ(allowed.status, 0) << allowed.err;
    EXPECT_EQ(Print(full), RunCli({"print"}).out);
}

// A kept version is Quillet's own file, whatever its bytes look like: loaded by its name (as the
// window's load dialog offers the history folder) it gives back what was kept; the same bytes
// elsewhere are taken for an editor's UTF-8.
TEST_F(SafetyNetTest, AKeptVersionLoadedByItsNameIsReadAsItWasKept) {
    const std::string bytes = "1;Ren\xC3\xA9;201\r\n";
    fs::create_directories(data_ + "/quillet/history/10.0.0.5");
    const std::string kept =
        data_ + "/quillet/history/10.0.0.5/000001_2026-12-14T12-00-00.000Z.qlf";
    test::WriteFileBytes(kept, bytes);
    const std::string outside = File("editor.qlf", bytes);
    for (const auto& [file, row] :
         {std::pair{kept, bytes}, std::pair{outside, std::string("1;Ren\xE9;201\r\n")}}) {
        SCOPED_TRACE(file);
        const Result r = RunCli({"load", file, "print"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(row)) << r.out;
    }
}

TEST_F(SafetyNetTest, LoadingAContactsFileFailsAndPointsToImport) {
    for (const char* name : {"contacts.csv", "contacts.VCF", "contacts.vcard"}) {
        // All three files hold the same CSV text, so the two vCard names are turned down without
        // any vCard content. "VCF" in capitals counts as well.
        const std::string file = File(name, "Naam,Nummer\nJan,201\n");
        const Result r = RunCli({"load", file, "print"});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "") << name;
        // The whole of standard error is compared: one line that ends with the command to use
        // instead, and no further message from the print that did not run.
        EXPECT_EQ(r.err, "quillet-cli: " + file +
                             " is a contacts file, not a phonebook file: read it with import "
                             "(quillet-cli import " +
                             file + ")\n");
    }
}

TEST_F(SafetyNetTest, OnlyChangedSendsNothingToATelephoneThatHoldsTheDirectory) {
    const std::string same = Start();
    const std::string other = Start();
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", same}).status, 0);
    // Waits until the first post is in the log, so that the counts after it start from a known 1.
    ASSERT_EQ(Posts(0, 1), 1);

    const Result one = RunCli({"--only-changed", "load", QUILLET_SAMPLE_DIRECTORY, "push", same});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(Lines(one.err).back(), "unchanged");
    EXPECT_EQ(Posts(0, 1), 1);

    const std::string list = File("phones.txt", same + "\n" + other + "\n");
    const Result many =
        RunCli({"--only-changed", "load", QUILLET_SAMPLE_DIRECTORY, "push", "@" + list});
    // A telephone that needed no write counts as a success, so the status is 0 although only one
    // of the two was written.
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_NE(many.err.find(same + ": unchanged\n"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find(other + ": written\n"), std::string::npos) << many.err;
    EXPECT_EQ(Lines(many.err).back(), "push @" + list + ": 1 of 2 telephones written, 1 unchanged");
    // Still the post from the start of the test for the first telephone, and one for the second,
    // which was empty and did need the write.
    EXPECT_EQ(Posts(0, 1), 1);
    EXPECT_EQ(Posts(1, 1), 1);
    EXPECT_EQ(Print(other), SamplePrint());

    // Without the option a push writes as ever.
    EXPECT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", same}).status, 0);
    EXPECT_EQ(Posts(0, 2), 2);
}

// Entry 100 is no row of the window, yet the telephone holds it: every comparison counts it.
TEST_F(SafetyNetTest, EntryHundredCountsInEveryComparison) {
    const std::string phone = Start();
    const std::string sample = QUILLET_SAMPLE_DIRECTORY;
    std::string text = test::ReadFileBytes(sample);
    // Searched from the end, because entry 100 is the last row and the same characters could also
    // end an earlier one.
    const size_t last = text.rfind("100;;");
    // Without this stop, replace would throw on npos and hide the real cause, a sample without an
    // empty entry 100.
    ASSERT_NE(last, std::string::npos);
    // The five characters "100;;" are a row with an empty name and number; the new text fills in
    // both.
    text.replace(last, 5, "100;Laatste;999");
    const std::string withLast = File("last.qlf", text);
    ASSERT_EQ(RunCli({"load", sample, "push", phone}).status, 0);

    // Entry 100 is the only difference. A comparison that left it out would report "unchanged" and
    // the second post would be missing.
    const Result push = RunCli({"--only-changed", "load", withLast, "push", phone});
    EXPECT_EQ(push.status, 0) << push.err;
    EXPECT_EQ(push.err.find("unchanged"), std::string::npos) << push.err;
    EXPECT_EQ(Posts(0, 2), 2);
    EXPECT_EQ(Print(phone), RunCli({"load", withLast, "print"}).out);

    const Result verify = RunCli({"load", sample, "verify", phone});
    EXPECT_EQ(verify.status, 1);
    // Verify names the telephone first and calls the other side "sent"; diff below reports the
    // same difference with its two operands in the order given.
    EXPECT_EQ(verify.out, "entry 100: telephone has \"n=Laatste;p=999\", sent nothing\n");
    const Result diff = RunCli({"diff", sample, phone});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out,
              "entry 100: " + sample + " has nothing, " + phone + " has \"n=Laatste;p=999\"\n");
}

TEST_F(SafetyNetTest, KeptVersionsAreNamedFromOneAndARestoreOfWhatIsHeldIsUnchanged) {
    const std::string phone = Start();
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone}).status, 0);
    ASSERT_EQ(RunCli({"load", sorted_, "push", phone}).status, 0);
    ASSERT_EQ(RunCli({"load", QUILLET_SAMPLE_DIRECTORY, "push", phone}).status, 0);
    // Kept: 1 the sorted directory, 2 the sample, 3 the empty start; the telephone holds 2.
    const Result zero = RunCli({"diff", phone + "#0", QUILLET_SAMPLE_DIRECTORY});
    EXPECT_EQ(zero.status, 1);
    EXPECT_EQ(zero.err, "quillet-cli: no version 0 kept for " + phone + " (3 kept)\n");
    const Result past = RunCli({"diff", phone + "#4", QUILLET_SAMPLE_DIRECTORY});
    EXPECT_EQ(past.err, "quillet-cli: no version 4 kept for " + phone + " (3 kept)\n");

    const Result same = RunCli({"--only-changed", "restore", phone, "2"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(Lines(same.err).back(), "unchanged");
    EXPECT_EQ(Posts(0, 3), 3);
}

}  // namespace
}  // namespace quillet::cli
