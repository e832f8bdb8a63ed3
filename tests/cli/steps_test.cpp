// SPDX-License-Identifier: GPL-3.0-or-later
// quillet-cli's contacts, check and verify steps and its credentials, run against the simulated
// telephone as a child process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/cli.hpp"
#include "cli/verify.hpp"
#include "cli_run.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

namespace fs = std::filesystem;
using test::PhoneSimProcess;
using test::ReadFileBytes;
using test::Result;

// Password sources with a fixed environment and no terminal.
PasswordSources Environment(std::optional<std::string> password) {
    // The lambda keeps its own copy of the password, so the result does not depend on the
    // argument's lifetime. Any other variable name reads as unset.
    return {[password](const std::string& name) {
                return name == kPasswordVariable ? password : std::nullopt;
            },
            [] { return false; }, [](const std::string&) { return std::nullopt; }};
}

// Takes the place of test::RunCli in these tests, so that a password set in the developer's own
// environment cannot change a result. Without a second argument there is no password source at
// all.
Result RunCli(const std::vector<std::string>& args, std::optional<std::string> password = {}) {
    return test::RunCli(args, Environment(std::move(password)));
}

// Each search resumes one character after the last match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Sets an environment variable for the lifetime of the object.
class ScopedVariable {
public:
    // The old value is copied into a string before setenv, because the pointer getenv returns may
    // not survive the change.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset before is removed again rather than left empty, since a program
    // can tell those two apart.
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Borrowed, not copied: the name must outlive the object, as the literals and constants passed
    // here do.
    const char* name_;
    // Empty when the variable was not set; an empty string when it was set to nothing.
    std::optional<std::string> old_;
};

// Gives each test a temporary folder for its input files and for the simulator's standard error,
// which tests read back to see what the telephone did.
class StepsTest : public ::testing::Test {
protected:
    std::unique_ptr<PhoneSimProcess> StartPhone(std::vector<std::string> args) {
        return std::make_unique<PhoneSimProcess>(QUILLET_PHONE_SIM, std::move(args),
                                                 simErr_.string());
    }

    // Binary mode keeps "\r\n" and the Windows-1252 bytes as given. The temporary stream closes at
    // the end of its statement, so the file is complete before its path is returned. An existing
    // file is replaced; a folder in the name must already exist.
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

    // Must stay the first of the three: members are initialised in order of declaration, and dir_
    // comes from tmp_ and simErr_ from dir_.
    test::TempDir tmp_{"quillet-steps"};
    const fs::path dir_ = tmp_.path();
    const fs::path simErr_ = dir_ / "sim.err";
};

// Entries with a Windows-1252 accent, a SIP address and a gap, in the file's format.
constexpr char kPhonebook[] =
    "1;J\xFCrgen M\xFCller;+31205550101\r\n2;Anna;100\r\n3;;\r\n"
    "4;Zo\xEB;sip:zoe@example.org\r\n";

TEST_F(StepsTest, CheckReportsEachEntryAndFailsOnlyWhenDataWouldBeLost) {
    struct Case {
        const char* csv;  // this program's own export format, taken as it stands
        const char* lines;
        int status;
    };
    // A finding alone does not fail the step. The repeated entry and the number with a "-" are
    // listed with status 0; only the number without a name gives status 1.
    const std::vector<Case> cases = {
        {"\"Anna\",\"100\"\r\n\"Bert\",\"*31#\"\r\n\"Cees\",\"sip:c@x.nl\"\r\n", "", 0},
        {"\"Anna\",\"100\"\r\n\"Anna\",\"100\"\r\n", "entry 2: same name and number as entry 1\n",
         0},
        {"\"Anna\",\"10-0\"\r\n", "entry 1: number holds characters a telephone cannot dial\n", 0},
        {"\"Anna\",\"100\"\r\n\"\",\"200\"\r\n", "entry 2: number without a name\n", 1},
        // An imported name's ";" becomes ",", which the telephone keeps.
        {"\"A;B\",\"100\"\r\n", "", 0},
    };
    for (const auto& c : cases) {
        // The header line is added here, so the cases hold data rows only and "entry 1" is the
        // first row after it.
        const std::string file = Write("check.csv", std::string("\"Naam\",\"Nummer\"\r\n") + c.csv);
        const Result r = RunCli({"--keep-going", "import", file, "check"});
        EXPECT_EQ(r.out, c.lines) << c.csv;
        EXPECT_EQ(r.status, c.status) << c.csv << r.err;
        // Quiet, a check that passes prints nothing; one that fails still lists every finding.
        const Result quiet = RunCli({"--quiet", "import", file, "check"});
        EXPECT_EQ(quiet.out, c.status == 0 ? "" : c.lines) << c.csv;
        EXPECT_EQ(quiet.err, "") << c.csv;
        EXPECT_EQ(quiet.status, c.status) << c.csv;
    }
}

TEST_F(StepsTest, CheckMeasuresEntriesAgainstTheFieldsOfTheLastPageRead) {
    auto phone = StartPhone({"--maxlength", "20"});
    // Entries are measured in the telephone's own form: "n=A rather long name;p=5550101" is 2 + 18
    // + 3 + 7 = 30 characters, while "n=Anna;p=100" is 12 and fits in 20.
    const std::string file = Write("long.qlf", "1;Anna;100\r\n2;A rather long name;5550101\r\n");
    // Before any page was read the field length is unknown, so nothing is flagged.
    EXPECT_EQ(RunCli({"load", file, "check"}).status, 0);
    // The fetch is there for the field length. The load then replaces the entries but must leave
    // that length in force for the check.
    const Result r = RunCli({"fetch", phone->Address(), "load", file, "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "entry 2: entry is 30 characters, the telephone keeps 20\n");
}

TEST_F(StepsTest, ContactsRoundTripThroughFilesAndStandardOutput) {
    const std::string phonebook = Write("book.qlf", kPhonebook);
    // Exported contacts carry no positions, so the gap at entry 3 cannot come back on import.
    // Cleanup closes it first, which makes this print comparable with the imported ones.
    const std::string loaded = RunCli({"load", phonebook, "cleanup", "print"}).out;
    ASSERT_FALSE(loaded.empty());

    for (const char* name : {"out.csv", "out.vcf"}) {
        const std::string file = (dir_ / name).string();
        const Result exported = RunCli({"load", phonebook, "export", file});
        ASSERT_EQ(exported.status, 0) << exported.err;
        // Four lines were loaded, but the empty third one is no contact.
        EXPECT_NE(exported.err.find("3 contacts written to " + file), std::string::npos)
            << exported.err;
        const Result imported = RunCli({"import", file, "print"});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, loaded) << name;
        EXPECT_NE(imported.err.find(file), std::string::npos) << "import log line";
    }

    // Standard output: the CSV as UTF-8, without the byte order mark a file has.
    const Result piped = RunCli({"load", phonebook, "export", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    // The Windows-1252 bytes come out as UTF-8: \xFC becomes \xC3\xBC and \xEB becomes \xC3\xAB.
    EXPECT_EQ(piped.out,
              "\"Naam\",\"Nummer\"\r\n\"J\xC3\xBCrgen M\xC3\xBCller\",\"+31205550101\"\r\n"
              "\"Anna\",\"100\"\r\n\"Zo\xC3\xAB\",\"sip:zoe@example.org\"\r\n");
    // Relies on out.csv as the loop above left it: byte order mark aside, file and standard output
    // must match byte for byte.
    EXPECT_EQ(ReadFileBytes(dir_ / "out.csv"), "\xEF\xBB\xBF" + piped.out);
}

TEST_F(StepsTest, ImportAndExportErrorsFailTheStep) {
    const std::string phonebook = Write("book.qlf", kPhonebook);
    // The extension chooses the format, and .txt stands for none; the step has to fail without
    // leaving a file behind.
    const std::string unknown = (dir_ / "out.txt").string();
    Result r = RunCli({"load", phonebook, "export", unknown});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("quillet-cli: Cannot export to " + unknown), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(unknown));

    // The empty output shows that print did not run after the failed import.
    r = RunCli({"import", (dir_ / "missing.vcf").string(), "print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

// --language sets only the words an import adds to names (they reach the telephone); the
// tool's own lines are English either way.
TEST_F(StepsTest, TheLanguageSetsTheWordsAnImportAddsToNames) {
    // One contact with three numbers becomes three entries, so each name needs a word to tell them
    // apart, and the second business number a figure as well.
    const std::string file = Write(
        "two.csv", "Name,Mobile Phone,Business Phone,Business Phone 2\r\nAnna,0612,0201,0202\r\n");
    // The first two cases expect the same text: without the option the words are Dutch. The last
    // two cover both spellings, value as a separate argument and value after "=".
    const struct {
        std::vector<std::string> language;
        std::string printed;
    } cases[] = {
        {{}, "1;Anna (mobiel);0612\r\n2;Anna (werk);0201\r\n3;Anna (werk 2);0202\r\n"},
        {{"--language", "nl"},
         "1;Anna (mobiel);0612\r\n2;Anna (werk);0201\r\n3;Anna (werk 2);0202\r\n"},
        {{"--language=en"},
         "1;Anna (mobile);0612\r\n2;Anna (work);0201\r\n3;Anna (work 2);0202\r\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.language;
        args.insert(args.end(), {"import", file, "print"});
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(c.printed)) << r.out;
        // Compared as a whole and the same for each case, so a translated log line would fail
        // here.
        EXPECT_EQ(r.err, "3 numbers from 1 contact read from " + file +
                             "; 0 without a number skipped, 0 duplicates, 0 left out (full)\n");
    }
    // An unknown language is a usage error, status 2, not a failed step, status 1.
    const Result wrong = RunCli({"--language", "de", "print"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.starts_with("quillet-cli: --language takes nl or en\n")) << wrong.err;
}

TEST_F(StepsTest, AnImportThatGivesNoEntryStopsTheRunBeforeAnyWrite) {
    auto phone = StartPhone({});
    const std::string phonebook = Write("book.qlf", kPhonebook);
    // The telephone is filled first, because a push of an empty directory to an empty telephone
    // would change nothing and go unnoticed.
    ASSERT_EQ(RunCli({"load", phonebook, "push", phone->Address()}).status, 0);
    const std::string before = RunCli({"fetch", phone->Address(), "print"}).out;
    // Three ways to get no entry: a number column whose only value has no digits, an empty file,
    // and a header without a number column. The last has a message of its own, as the column names
    // are then the thing to look at.
    const struct {
        std::string name, bytes, why;
    } cases[] = {
        {"geen-nummer.csv", "Name,Phone\r\nAnna,-\r\n",
         ": it holds no contact with a telephone number"},
        {"leeg.vcf", "", ": it holds no contact with a telephone number"},
        {"mail.csv", "Name,E-mail Address\r\nAnna,anna@example.org\r\n",
         ": its first line names no column of telephone numbers (column names are read in "
         "English, Dutch, German, French, Spanish, Italian); the directory is left as it was"},
    };
    for (const auto& [name, bytes, why] : cases) {
        const std::string file = Write(name, bytes);
        const Result r = RunCli({"import", file, "push", phone->Address()});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("quillet-cli: nothing imported from " + file + why), std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("pdir.spa"), std::string::npos) << "nothing posted: " << r.err;
    }
    // One comparison after all the cases is enough, since a push from any of them would have
    // replaced the entries.
    EXPECT_EQ(RunCli({"fetch", phone->Address(), "print"}).out, before);
}

TEST_F(StepsTest, VerifyWaitsForARestartingTelephoneAndLeavesTheDirectoryAlone) {
    // The telephone restarts its web pages after the push, so the verify that follows at once
    // meets one that does not answer yet.
    auto phone = StartPhone({"--restart-seconds", "2"});
    const std::string phonebook = Write("book.qlf", kPhonebook);
    const Result r =
        RunCli({"load", phonebook, "push", phone->Address(), "verify", phone->Address(), "print"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The print comes after verify, so it would show if verify had put the entries it read in
    // place of the loaded ones.
    EXPECT_EQ(r.out, RunCli({"load", phonebook, "print"}).out);
    // Without this the test could pass on a telephone that never restarted, with no waiting put to
    // the proof.
    EXPECT_NE(ReadFileBytes(simErr_).find("restarting web pages"), std::string::npos);
}

TEST_F(StepsTest, VerifyNamesTheEntryATruncatingTelephoneCut) {
    // With --truncate the telephone accepts an entry that is too long and keeps its first 20
    // characters, so the push succeeds and only verify can notice the loss.
    auto phone = StartPhone({"--maxlength", "20", "--truncate"});
    const std::string phonebook =
        Write("long.qlf", "1;Anna;100\r\n2;A rather long name;5550101\r\n3;Bert;300\r\n");
    const Result r =
        RunCli({"load", phonebook, "push", phone->Address(), "verify", phone->Address()});
    EXPECT_EQ(r.status, 1);
    // The first 20 characters of entry 2 end exactly after the name, so the whole number is gone
    // and the telephone's side shows an empty "p=". Entries 1 and 3 are 12 characters each and
    // must not be listed.
    EXPECT_EQ(r.out,
              "entry 2: telephone has \"n=A rather long name;p=\", sent \"n=A rather long "
              "name;p=5550101\"\n");
    EXPECT_EQ(test::Lines(r.err).back(),
              "quillet-cli: the telephone at " + phone->Address() + " holds 1 entry that differs");
}

TEST_F(StepsTest, VerifyOfAnEmptyAddressFailsAtOnce) {
    const Result r = RunCli({"verify", ""});
    EXPECT_EQ(r.status, 1);
    // This line is the whole of standard error, so no message about waiting or trying again came
    // before it.
    EXPECT_EQ(r.err, "FOUT: Toestel IP is niet ingegeven\n");
}

TEST(VerifyTelephoneTest, AnAddressThatCanNeverWorkIsTriedOnce) {
    // Ports 0 and 65536 lie just outside the usable range of 1 to 65535, and the last text is two
    // addresses in one. Waiting cures none of these, unlike a restart.
    for (const char* address : {"127.0.0.1:0", "127.0.0.1:65536", "10.0.0.5 10.0.0.6"}) {
        HttpContext ctx;
        ctx.timeoutMs = 3000;  // long enough for several attempts while retrying
        int requests = 0;
        // The callback counts through a reference to the local variable, so a second attempt would
        // show as 2 even when the outcome is the same.
        ctx.reported = [&requests](const RequestReport&) { ++requests; };
        PhonebookGrid sent;
        sent.InitLayout();
        const VerifyOutcome outcome =
            VerifyTelephone(ctx, sent, address, [](const std::string&) {});
        EXPECT_FALSE(outcome.read) << address;
        EXPECT_EQ(requests, 1) << address;
    }
}

constexpr char kSecret[] = "Gehe1m-pw";

// The parameter is the authentication scheme the simulated telephone demands. Each test below runs
// once for every scheme, with the same expectations for both.
class CredentialsTest : public StepsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The telephone starts with entries of its own, so a fetch or a verify has something to read
    // once the login is accepted.
    std::unique_ptr<PhoneSimProcess> StartLockedPhone() {
        return StartPhone({"--user", "admin", "--password", kSecret, "--auth", GetParam(),
                           "--directory", Write("phone.qlf", kPhonebook)});
    }

    // Neither the program's output nor the telephone's shows the password.
    void ExpectNoSecretShown(const Result& r) {
        EXPECT_EQ(r.err.find(kSecret), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(kSecret), std::string::npos);
        EXPECT_EQ(ReadFileBytes(simErr_).find(kSecret), std::string::npos);
    }
};

TEST_P(CredentialsTest, UserWithThePasswordFromTheEnvironment) {
    auto phone = StartLockedPhone();
    // This test calls Main itself instead of the RunCli above, so the password must come from the
    // real environment and has to be set before the call.
    const ScopedVariable password(kPasswordVariable, kSecret);
    std::ostringstream out;
    std::ostringstream err;
    // Three steps in one run: the credentials must serve each of them, reading as well as posting.
    const int status = Main({"--user", "admin", "fetch", phone->Address(), "push", phone->Address(),
                             "verify", phone->Address()},
                            out, err);
    EXPECT_EQ(status, 0) << err.str();
    ExpectNoSecretShown({status, out.str(), err.str()});
}

TEST_P(CredentialsTest, NetrcInTheHomeFolderOrAnotherFile) {
    auto phone = StartLockedPhone();
    // The entry names the host without a port, so it applies whichever port the simulator was
    // given.
    const std::string entry = "machine 127.0.0.1 login admin password " + std::string(kSecret);
    const std::string file = Write("netrc", entry + "\n");
    Result r = RunCli({"--netrc-file", file, "fetch", phone->Address()});
    EXPECT_EQ(r.status, 0) << r.err;
    ExpectNoSecretShown(r);

    // Write creates files but no folders, so this has to come first.
    fs::create_directory(dir_ / "home");
    Write("home/.netrc", entry + "\n");
    // Leaves the file readable and writable by its owner alone, as is customary for a netrc file
    // that holds a password.
    fs::permissions(dir_ / "home/.netrc", fs::perms::owner_read | fs::perms::owner_write);
    // From here to the end of the test HOME points at the temporary folder, so the developer's own
    // .netrc plays no part; the destructor puts the old value back.
    const ScopedVariable home("HOME", (dir_ / "home").string());
    r = RunCli({"--netrc", "fetch", phone->Address()});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_P(CredentialsTest, MissingOrWrongCredentialsFailWithAPlainMessage) {
    auto phone = StartLockedPhone();
    const std::string address = phone->Address();
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> password;
        std::string message;
    };
    // No credentials, a wrong password and an unknown user are spread over fetch, push and verify.
    // The unknown user comes with the right password, so that the name alone causes the refusal.
    const std::vector<Case> cases = {
        {{"fetch", address}, std::nullopt, " asks for a user name and password"},
        {{"--user", "admin", "fetch", address}, "wrong", " did not accept the user name"},
        {{"--user", "nobody", "push", address}, kSecret, " did not accept the user name"},
        {{"--user", "admin", "verify", address}, "wrong", " did not accept the user name"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, c.password);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_NE(r.err.find("quillet-cli: the telephone at " + address + c.message),
                  std::string::npos)
            << r.err;
        // "wrong" is the password two of the cases send, so this also keeps a refused password out
        // of the messages.
        EXPECT_EQ(r.err.find("wrong"), std::string::npos) << r.err;
    }
    // The program's output was checked per case; with an empty result only the simulator's output
    // is searched here.
    ExpectNoSecretShown({0, "", ""});
    // A refused login is not retried as a restarting telephone is: at most the first request
    // and the one with the credentials, per step.
    EXPECT_LE(Count(ReadFileBytes(simErr_), " 401"), 2 * cases.size());
}

TEST_P(CredentialsTest, UserWithoutAnyPasswordSourceStopsBeforeTheFirstStep) {
    auto phone = StartLockedPhone();
    // No password is passed, so the variable reads as unset, and the sources also report no
    // terminal to ask on.
    const Result r = RunCli({"--user", "admin", "fetch", phone->Address()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "quillet-cli: --user needs a password: set QUILLET_PASSWORD or run from a "
              "terminal\n");
    // No request line in the simulator's output means that the run stopped before it contacted the
    // telephone.
    EXPECT_EQ(ReadFileBytes(simErr_).find("GET"), std::string::npos);
}

TEST_P(CredentialsTest, PasswordInTheAddressDrawsOneWarningAndStaysOutOfTheMessages) {
    auto phone = StartLockedPhone();
    const std::string address = "admin:" + std::string(kSecret) + "@" + phone->Address();
    // Two steps carry the same address, yet one warning is expected, so it must not be given per
    // step. --keep-going lets the push run even if the fetch fails.
    const Result r = RunCli({"--keep-going", "fetch", address, "push", address});
    EXPECT_EQ(Count(r.err, "visible to other users in the process list"), 1u) << r.err;
    for (size_t at = r.err.find("quillet-cli: "); at != std::string::npos;
         at = r.err.find("quillet-cli: ", at + 1)) {
        // Takes one message, from the program's prefix up to the line end. Without a final line
        // end the length is so large that substr simply stops at the end of the text.
        const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
    // The counterpart: an address without a password must not draw the warning.
    EXPECT_EQ(RunCli({"fetch", phone->Address(), "print"}).err.find("process list"),
              std::string::npos);
}

// Runs the tests above for both schemes. With digest the password itself is not sent, with basic
// it travels in encoded form, so each takes its own path through the login.
INSTANTIATE_TEST_SUITE_P(Schemes, CredentialsTest, ::testing::Values("basic", "digest"));

}  // namespace
}  // namespace quillet::cli
