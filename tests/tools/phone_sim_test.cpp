// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated telephone as a running program: its pages, its form, its authentication and
// each of its fault modes, seen from a client on the loopback interface.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/directory_page.hpp"
#include "core/phonebook_file.hpp"
#include "support/phone_sim_process.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::PhoneSimProcess;
using test::ReadFileBytes;
using Clock = std::chrono::steady_clock;

// The build supplies both paths as macros. The tests run the program at kSim as a child process
// and talk to it over the loopback interface, through httplib where a well-formed answer is
// expected and through Exchange where the way the connection ends matters. kSample is only read:
// tests that change a directory work on the fixture's copy and compare it with this original.
const std::string kSim = QUILLET_PHONE_SIM;
const std::string kSample = QUILLET_SAMPLE_QLF;

// A folder of its own for each test, removed afterwards.
class PhoneSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = dir_ / "phone.qlf";
        fs::copy_file(kSample, directory_);
    }
    httplib::Client Client(const PhoneSimProcess& sim) {
        httplib::Client client("127.0.0.1", sim.Port());
        // A simulator that hangs makes the request fail after this time, and the tests'
        // ASSERT_TRUE on the result then reports it.
        client.set_read_timeout(std::chrono::seconds(10));
        return client;
    }

    // Must stay above dir_, which is initialised from it; members are constructed in the order of
    // their declaration.
    test::TempDir tmp_{"quillet-sim"};
    const fs::path dir_ = tmp_.path();
    fs::path directory_;
};

// Raw exchange on one connection: sends the request and reads until the peer closes or
// resets, or until nothing has arrived for `quiet`.
struct RawAnswer {
    // Holds what arrived before the end, however the exchange ended. At most one of the flags
    // below is set, and none when recv fails with an error other than ECONNRESET.
    std::string bytes;
    bool closed = false;  // orderly end
    bool reset = false;   // ended by a reset
    bool quiet = false;   // still open, nothing more arrived
};

RawAnswer Exchange(int port, const std::string& request,
                   std::chrono::milliseconds quiet = std::chrono::milliseconds(700)) {
    RawAnswer answer;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A connection that cannot be made counts as a reset with no bytes.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        answer.reset = true;
        return answer;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The time-out starts anew on each round, so it limits the gap between two arrivals and
        // not the whole exchange; a long answer may take far longer than quiet.
        if (::poll(&p, 1, static_cast<int>(quiet.count())) == 0) {
            answer.quiet = true;
            break;
        }
        // poll also wakes for a hang-up or an error, and recv then tells them apart: 0 is an
        // orderly close, a negative result an error.
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got == 0) {
            answer.closed = true;
            break;
        }
        if (got < 0) {
            answer.reset = errno == ECONNRESET;
            break;
        }
        answer.bytes.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return answer;
}

// An HTTP/1.0 request without keep-alive lets the server close after its answer, so Exchange can
// see closed instead of waiting out the quiet time.
const std::string kGet = "GET /pdir.htm HTTP/1.0\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";

// Skips the 16 characters of the header name, colon and space. A missing header gives -1, which no
// body size equals, so comparisons with BodySize also demand the header.
long long ContentLength(const std::string& answer) {
    const auto at = answer.find("Content-Length: ");
    return at == std::string::npos ? -1 : std::atoll(answer.c_str() + at + 16);
}

// The 4 is the blank line's \r\n\r\n: for an 8-byte answer with it at offset 1, the body is 8 - 1
// - 4 = 3 bytes. An unfinished header block counts as an empty body.
size_t BodySize(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? 0 : answer.size() - end - 4;
}

TEST_F(PhoneSimTest, ServesTheDirectoryFromItsFile) {
    PhoneSimProcess sim(kSim, {"--directory", directory_.string()});
    EXPECT_EQ(sim.Address(), "127.0.0.1:" + std::to_string(sim.Port()));
    EXPECT_EQ(sim.Announcement(), "Listening on http://" + sim.Address() + "\n");

    auto client = Client(sim);
    const auto res = client.Get("/pdir.htm");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");

    PhonebookGrid expected;
    LoadPhonebookFile(expected, kSample, {});
    PhonebookGrid grid;
    PhoneForm form;
    // Starts with the opposite of the expected value, so the check below proves that
    // ApplyDirectoryPage sets the flag.
    form.isSpa50x = true;
    ASSERT_TRUE(ApplyDirectoryPage(res->body, grid, form, false, {}));
    EXPECT_FALSE(form.isSpa50x);
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(grid.Cell(1, n), expected.Cell(1, n)) << n;
        EXPECT_EQ(grid.Cell(2, n), expected.Cell(2, n)) << n;
    }
    // A fixed literal besides the comparison above, which would still pass if both ways of loading
    // changed the byte in the same manner.
    EXPECT_EQ(grid.Cell(1, 4), "Ren\xe9 Peeters");  // Windows-1252 bytes as stored
}

TEST_F(PhoneSimTest, FormPostUpdatesThePageAndTheFile) {
    struct Case {
        const char* model;
        const char* form;
        const char* other;
    };
    for (const Case c :
         {Case{"SPA922", "/pdir.spa", "/pdir.csc"}, Case{"SPA502G", "/pdir.csc", "/pdir.spa"}}) {
        SCOPED_TRACE(c.model);
        // The previous round's post changed the copy, so each model starts from the sample again;
        // without overwrite_existing the copy would fail on the existing file.
        fs::copy_file(kSample, directory_, fs::copy_options::overwrite_existing);
        PhoneSimProcess sim(kSim, {"--model", c.model, "--directory", directory_.string()});
        auto client = Client(sim);
        const auto page = client.Get("/pdir.htm");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->body.find("SPA50") != std::string::npos, std::string(c.model) == "SPA502G");
        PhonebookGrid grid;
        PhoneForm form;
        // Besides filling the grid, this reads the page's own field names, which the post below
        // needs to address entries 1 and 2.
        ASSERT_TRUE(ApplyDirectoryPage(page->body, grid, form, true, {}));
        const FieldNameArray& names = form.fieldNames;

        // Decodes to "n=Café Nieuw;p=+31 20" for entry 1: %E9 is one Windows-1252 byte, a bare +
        // is a space and %2B a real plus. The empty value clears entry 2.
        const std::string body = names[1] + "=n%3DCaf%E9+Nieuw%3Bp%3D%2B31+20&" + names[2] + "=";
        const auto wrongForm = client.Post(c.other, body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(wrongForm);
        EXPECT_EQ(wrongForm->status, 404);

        const auto posted = client.Post(c.form, body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 200);
        EXPECT_NE(posted->body.find("Directory saved"), std::string::npos);
        // Clearing an entry counts as an update too.
        EXPECT_NE(posted->body.find("2 entries updated"), std::string::npos);

        const auto after = client.Get("/pdir.htm");
        ASSERT_TRUE(after);
        EXPECT_NE(after->body.find("value=\"n=Caf\xe9 Nieuw;p=+31 20\""), std::string::npos);

        const std::string file = ReadFileBytes(directory_);
        // rfind with position 0 matches only at the start of the file. The cleared entry keeps its
        // row as "2;;", so entry 3 stays in place.
        EXPECT_EQ(file.rfind("1;Caf\xe9 Nieuw;+31 20\r\n2;;\r\n3;Sanne Bakker;202\r\n", 0), 0u);
        // Only the two changed rows are counted, without their line ends, which are the same
        // before and after. The old rows take 14 + 18 = 32 bytes and the new ones 19 + 3 = 22, so
        // the file must shrink by exactly 10; a change in length further down would show.
        const size_t replaced = std::string(
                                    "1;Receptie;200"
                                    "2;Jan de Vries;201")
                                    .size();
        const size_t written = std::string(
                                   "1;Caf\xe9 Nieuw;+31 20"
                                   "2;;")
                                   .size();
        EXPECT_EQ(file.size(), ReadFileBytes(kSample).size() - replaced + written);
    }
}

TEST_F(PhoneSimTest, WithoutAFileTheDirectoryStartsEmptyAndLivesInMemory) {
    PhoneSimProcess sim(kSim, {"--model", "SPA502G"});
    auto client = Client(sim);
    const auto page = client.Get("/pdir.htm");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("value=\"n="), std::string::npos);
    const std::string fieldAt = "size=\"40\" name=\"";
    // Takes the five characters after the first text field's name=" as its name, so the test does
    // not depend on a fixed one.
    const std::string field = page->body.substr(page->body.find(fieldAt) + fieldAt.size(), 5);
    // Checks only that an answer came; the page fetched next proves that the value "n=A;p=1" was
    // stored. The form is accepted although it is sent as text/plain.
    ASSERT_TRUE(client.Post("/pdir.csc", field + "=n%3DA%3Bp%3D1", "text/plain"));
    const auto after = client.Get("/pdir.htm");
    ASSERT_TRUE(after);
    EXPECT_NE(after->body.find("name=\"" + field + "\" value=\"n=A;p=1\""), std::string::npos);
}

TEST_F(PhoneSimTest, RefusesAnOversizedForm) {
    PhoneSimProcess sim(kSim, {});
    auto client = Client(sim);
    // 2 << 20 is 2,097,152 bytes.
    const auto res = client.Post("/pdir.spa", std::string(2 << 20, 'a'), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
}

TEST_F(PhoneSimTest, MissingDirectoryFileOrBadArgumentsStopTheStart) {
    // A named file that is missing must stop the start, unlike leaving the option out, which gives
    // an empty directory.
    EXPECT_THROW(PhoneSimProcess(kSim, {"--directory", (dir_ / "none.qlf").string()}),
                 std::runtime_error);
    EXPECT_THROW(PhoneSimProcess(kSim, {"--model", "SPA999"}), std::runtime_error);
}

TEST_F(PhoneSimTest, VersionPrintsOneLineAndServesNothing) {
    // The port is given as well to show that --version wins: a simulator that went on to serve
    // would keep the pipe open and the read loop below would not end.
    const std::string command = kSim + " --version --port 1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose returns a wait status, so WIFEXITED has to hold before WEXITSTATUS means anything.
    const int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    // regex_match must cover the whole output, so a second line or a missing line end fails.
    EXPECT_TRUE(std::regex_match(out, std::regex("quillet-phone-sim [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << out;
}

TEST_F(PhoneSimTest, AuthenticationIsDemandedAndThePasswordNeverShown) {
    const fs::path errors = dir_ / "stderr.txt";
    const std::string secret = "Gehe1m-wachtw00rd";
    {
        PhoneSimProcess sim(kSim, {"--user", "admin", "--password", secret}, errors.string());
        auto client = Client(sim);
        const auto anonymous = client.Get("/pdir.htm");
        ASSERT_TRUE(anonymous);
        EXPECT_EQ(anonymous->status, 401);
        EXPECT_EQ(anonymous->get_header_value("WWW-Authenticate"), "Basic realm=\"SPA922\"");
        // The refusal must not carry the first row of the directory.
        EXPECT_EQ(anonymous->body.find("<td>1.<td>"), std::string::npos);

        // Near misses as well as a plain wrong password: the right one with a character added, the
        // user name in another case, and both empty.
        for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
                 {"admin", "wrong"}, {"admin", secret + "x"}, {"Admin", secret}, {"", ""}}) {
            client.set_basic_auth(user, password);
            const auto denied = client.Post("/pdir.spa", "x=1", "text/plain");
            ASSERT_TRUE(denied);
            EXPECT_EQ(denied->status, 401) << user << ":" << password;
        }

        client.set_basic_auth("admin", secret);
        const auto page = client.Get("/pdir.htm");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("<td>100.<td>"), std::string::npos);
        // The same post that was refused above now succeeds, so the 401 came from the credentials
        // and not from the unknown field x.
        const auto posted = client.Post("/pdir.spa", "x=1", "text/plain");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 200);
        EXPECT_EQ(sim.Announcement().find(secret), std::string::npos);
    }
    EXPECT_EQ(ReadFileBytes(errors).find(secret), std::string::npos);
    // Shows that the log was really captured; without this, an empty file would satisfy the check
    // for the secret.
    EXPECT_NE(ReadFileBytes(errors).find("GET /pdir.htm 401"), std::string::npos);
}

TEST_F(PhoneSimTest, HttpFaultModes) {
    const std::string post = "POST /pdir.spa HTTP/1.0\r\nHost: h\r\nContent-Length: 3\r\n\r\nx=1";
    struct Case {
        const char* fault;
        std::string request;
        const char* statusLine;
        bool bodyExpected;
    };
    // Each fault is tried with both methods; post-error must leave the GET untouched and fail only
    // the POST.
    const std::vector<Case> cases = {
        {"empty-body", kGet, "HTTP/1.1 200 OK\r\n", false},
        {"empty-body", post, "HTTP/1.1 200 OK\r\n", false},
        {"not-found", kGet, "HTTP/1.1 404 Not Found\r\n", true},
        {"not-found", post, "HTTP/1.1 404 Not Found\r\n", true},
        {"post-error", kGet, "HTTP/1.1 200 OK\r\n", true},
        {"post-error", post, "HTTP/1.1 500 Internal Server Error\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.request.substr(0, 4));
        PhoneSimProcess sim(kSim, {"--fault", c.fault, "--directory", directory_.string()});
        const RawAnswer a = Exchange(sim.Port(), c.request);
        EXPECT_TRUE(a.closed);
        EXPECT_EQ(a.bytes.rfind(c.statusLine, 0), 0u) << a.bytes.substr(0, 40);
        EXPECT_EQ(BodySize(a.bytes) > 0, c.bodyExpected);
        // For empty-body this requires an explicit length of 0, since a missing header would give
        // -1.
        EXPECT_EQ(ContentLength(a.bytes), static_cast<long long>(BodySize(a.bytes)));
        // The last row, number 100, shows that the page is complete under a fault that concerns
        // posts only.
        if (std::string(c.fault) == "post-error" && c.request == kGet) {
            EXPECT_NE(a.bytes.find("<td>100.<td>"), std::string::npos);
        }
    }
    // The failed post leaves the directory as it was.
    EXPECT_EQ(ReadFileBytes(directory_), ReadFileBytes(kSample));
}

TEST_F(PhoneSimTest, StallsAndResets) {
    {
        PhoneSimProcess sim(kSim, {"--fault", "stall"});
        const RawAnswer a = Exchange(sim.Port(), kGet);
        EXPECT_TRUE(a.quiet);
        // Not even a status line may arrive before the stall.
        EXPECT_EQ(a.bytes, "");
    }
    {
        PhoneSimProcess sim(kSim, {"--fault", "stall-mid-body"});
        const RawAnswer a = Exchange(sim.Port(), kGet);
        EXPECT_TRUE(a.quiet);
        EXPECT_EQ(a.bytes.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
        EXPECT_GT(BodySize(a.bytes), 0u);
        // The header promises more than was sent, so a client can tell that the page is cut short;
        // the next check shows that the part sent already holds directory rows.
        EXPECT_LT(static_cast<long long>(BodySize(a.bytes)), ContentLength(a.bytes));
        EXPECT_NE(a.bytes.find("<td>1.<td>"), std::string::npos);
    }
    {
        PhoneSimProcess sim(kSim, {"--fault", "reset-mid-body"});
        const auto start = Clock::now();
        // The quiet time is longer than the 2500 ms allowed below, so a connection merely left
        // open fails the test: the reset has to come by itself.
        const RawAnswer a = Exchange(sim.Port(), kGet, std::chrono::milliseconds(3000));
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
        EXPECT_TRUE(a.reset);
        EXPECT_LT(static_cast<long long>(BodySize(a.bytes)), ContentLength(a.bytes));
    }
}

TEST_F(PhoneSimTest, GarbageAndHugeAnswers) {
    {
        PhoneSimProcess sim(kSim, {"--fault", "garbage"});
        const RawAnswer a = Exchange(sim.Port(), kGet);
        EXPECT_TRUE(a.closed);
        EXPECT_FALSE(a.bytes.empty());
        EXPECT_NE(a.bytes.rfind("HTTP/", 0), 0u);
    }
    {
        PhoneSimProcess sim(kSim, {"--fault", "huge"});
        // The 30 s limit a pause between arrivals, which leaves a slow machine time for the whole
        // body.
        const RawAnswer a = Exchange(sim.Port(), kGet, std::chrono::milliseconds(30000));
        EXPECT_TRUE(a.closed);
        EXPECT_EQ(ContentLength(a.bytes), 50ll * 1024 * 1024);
        // 50 * 1024 * 1024 is 52,428,800 bytes; together with the orderly close it shows that the
        // answer was sent to its end.
        EXPECT_EQ(BodySize(a.bytes), 50u * 1024 * 1024);
    }
}

TEST_F(PhoneSimTest, StopsOnTerminationEvenWithAStalledConnectionOpen) {
    // Three states to be interrupted: nothing sent yet, part of the body sent, and an answer far
    // larger than socket buffers usually hold, to a peer that does not read.
    for (const char* fault : {"stall", "stall-mid-body", "huge"}) {
        SCOPED_TRACE(fault);
        PhoneSimProcess sim(kSim, {"--fault", fault});
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(sim.Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::send(fd, kGet.data(), kGet.size(), MSG_NOSIGNAL);  // and never read the answer
        // Gives the simulator time to take the request and enter its fault before it is told to
        // stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        const int status = sim.Stop();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        // False for a process killed by a signal, so the simulator has to end by itself with
        // status 0, and within the 10 s above.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ::close(fd);
    }
}

}  // namespace
}  // namespace quillet
