// SPDX-License-Identifier: GPL-3.0-or-later
// The fault matrix: every way a telephone or the network can fail, end to end.
//
// Faults that end a request at once run through quillet-cli as a child process against the
// simulated telephone: exact log lines on standard error, exit status 1, the grid unchanged
// (printed after the failed step), the user's file and the telephone's stored directory
// byte-identical. Faults that only a time-out ends run through the request engine with a short
// "timeout" option, since the tool always uses the default of 30 s.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"
#include "faults/fault_support.hpp"
#include "phonelink/http_request.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet {
namespace {

// A push keeps what the telephone held before it posts; the kept file's name holds the time,
// so the line naming it is left out of the comparison.
std::string WithoutKeptLine(const std::string& log) {
    const std::string prefix = "Previous directory of the telephone kept in ";
    const size_t at = log.find(prefix);
    if (at == std::string::npos) return log;
    return log.substr(0, at) + log.substr(log.find('\n', at) + 1);
}

using namespace faults;
namespace fs = std::filesystem;
using test::PhoneSimProcess;
using test::ReadFileBytes;
using test::TempDir;
using test::UniqueFd;
using test::WriteFileBytes;

// A user's phonebook file unlike the telephone's directory, so that a fetch that wrongly
// reached the grid would show.
std::string UserFile() {
    std::string text;
    for (int n = 1; n <= 100; ++n) {
        text += std::to_string(n) + ";User " + std::to_string(n) + ";" + std::to_string(5000 + n) +
                "\r\n";
    }
    return text;
}

// A loopback listener whose accept queue is full: a connection attempt gets no answer at all,
// as with an address where nothing answers.
class UnansweredListener {
public:
    UnansweredListener() {
        listen_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (!listen_ || ::bind(listen_.get(), reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
            ::listen(listen_.get(), 0) != 0 ||
            ::getsockname(listen_.get(), reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            throw std::runtime_error("cannot listen");
        }
        port_ = ntohs(addr.sin_port);
        // Fill the queue with connections nobody accepts, until one gets no answer.
        for (int i = 0; i < 16 && !full_; ++i) {
            UniqueFd client(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            ::connect(client.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            pollfd p{client.get(), POLLOUT, 0};
            full_ = ::poll(&p, 1, 200) == 0;
            clients_.push_back(std::move(client));
        }
    }
    bool Full() const { return full_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    UniqueFd listen_;
    std::vector<UniqueFd> clients_;
    int port_ = 0;
    bool full_ = false;
};

// ---------------------------------------------------------------------------------------------
// Faults that end at once, through the command-line tool.

struct ImmediateFault {
    const char* name;
    std::vector<std::string> simArgs;  // empty: no telephone at all (a refused port)
    // Lines after the start line of a fetch (also the names-only fetch of a push);
    // nullopt-like: a fetch that succeeds (the fault is in the post).
    bool fetchSucceeds = false;
    std::function<Lines(const std::string& address)> fetchFailure;
    // Lines of a push after the load line.
    std::function<Lines(const std::string& address)> push;
};

Lines TransportFailure(const std::string& address, CURLcode code) {
    return {StartLine(address, "/pdir.htm"), FailureLine(address, "/pdir.htm", "", code)};
}

using LinesOf = std::function<Lines(const std::string& address)>;

// The log lines, then the tool's own line in plain words, which names the address as typed.
LinesOf ThenWords(LinesOf lines, const std::string& before, const std::string& after) {
    return [=](const std::string& a) {
        Lines all = lines(a);
        all.push_back("quillet-cli: " + before + a + after);
        return all;
    };
}

std::vector<ImmediateFault> ImmediateFaults() {
    auto transport = [](CURLcode code) {
        return [code](const std::string& a) { return TransportFailure(a, code); };
    };
    auto startOnly = [](const std::string& a) { return Lines{StartLine(a, "/pdir.htm")}; };
    auto notADirectory = [](const std::string& a) {
        return Lines{StartLine(a, "/pdir.htm"), "Cannot read 1"};
    };
    const auto refused = ThenWords(transport(CURLE_COULDNT_CONNECT), "the telephone at ",
                                   " refused the connection or is out of reach");
    const auto reset = ThenWords(transport(CURLE_RECV_ERROR), "the telephone at ",
                                 " broke off the connection before the answer was complete");
    const auto garbage = ThenWords(transport(CURLE_UNSUPPORTED_PROTOCOL), "the telephone at ",
                                   " did not answer in HTTP");
    const auto huge = ThenWords(transport(CURLE_FILESIZE_EXCEEDED), "the telephone at ",
                                " sent an answer larger than a directory page can be");
    const auto empty = ThenWords(startOnly, "the telephone at ", " sent an empty answer");
    const auto notFound = ThenWords(notADirectory, "the telephone at ",
                                    " answered HTTP 404 instead of its directory page");
    const auto password = ThenWords(notADirectory, "the telephone at ",
                                    " asks for a user name and password (give --user or --netrc)");
    return {
        {"refused port", {}, false, refused, refused},
        {"reset mid-body", {"--fault", "reset-mid-body"}, false, reset, reset},
        {"bytes that are not HTTP", {"--fault", "garbage"}, false, garbage, garbage},
        {"50 MB body", {"--fault", "huge"}, false, huge, huge},
        {"empty body", {"--fault", "empty-body"}, false, empty, empty},
        {"404 page", {"--fault", "not-found"}, false, notFound, notFound},
        {"401 page", {"--user", "admin", "--password", "secret"}, false, password, password},
        {"500 to the write",
         {"--fault", "post-error"},
         true,
         {},
         ThenWords(
             [](const std::string& a) {
                 // The user's file fills entry 100, which the window does not show.
                 return Lines{StartLine(a, "/pdir.htm"),
                              "WARNING: entry 100: holds data the window does not show",
                              PostStartLine(a),
                              "ERROR: <html><head><title>500 Internal Server Error</title></head>"
                              "<body><h1>500 Internal Server Error</h1></body></html>\n",
                              "Not saved!"};
             },
             "the telephone at ", " did not store the directory (HTTP 500)")},
    };
}

TEST(FaultMatrixTest, CliEndsAtOnceLogsTheFailureAndChangesNothing) {
    const std::string user = UserFile();
    for (const auto& fault : ImmediateFaults()) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        const fs::path userFile = dir.path() / "user.qlf";
        const fs::path phoneFile = dir.path() / "phone.qlf";
        WriteFileBytes(userFile, user);
        fs::copy_file(kSample, phoneFile);
        const std::string phoneBefore = ReadFileBytes(phoneFile);

        std::unique_ptr<PhoneSimProcess> sim;
        const test::RefusingPort refusing;
        std::string address = refusing.Address();
        if (!fault.simArgs.empty()) {
            auto args = fault.simArgs;
            args.insert(args.end(), {"--directory", phoneFile.string()});
            sim = std::make_unique<PhoneSimProcess>(kSim, args, (dir.path() / "sim.err").string());
            address = sim->Address();
        }
        const std::string loadLine = "100 regels, 100 records geladen uit " + userFile.string();

        if (!fault.fetchSucceeds) {
            // The grid is printed after the failed fetch: still the user's file.
            const CliRun fetch =
                RunCli({"-k", "load", userFile.string(), "fetch", address, "print"}, dir.path(),
                       kAtOnce + kSlack);
            EXPECT_LT(fetch.elapsed, kAtOnce);
            EXPECT_FALSE(fetch.signalled);
            EXPECT_EQ(fetch.exitStatus, 1);
            Lines expected{loadLine};
            for (auto& line : fault.fetchFailure(address)) expected.push_back(line);
            EXPECT_EQ(fetch.err, Joined(expected));
            EXPECT_EQ(fetch.out, user);
        }

        // A failed push stops the run before the save: the file stays as it was.
        const CliRun push =
            RunCli({"load", userFile.string(), "push", address, "save", userFile.string()},
                   dir.path(), kAtOnce + kSlack);
        EXPECT_LT(push.elapsed, kAtOnce);
        EXPECT_FALSE(push.signalled);
        EXPECT_EQ(push.exitStatus, 1);
        Lines expected{loadLine};
        for (auto& line : fault.push(address)) expected.push_back(line);
        EXPECT_EQ(WithoutKeptLine(push.err), Joined(expected));
        EXPECT_EQ(push.out, "");
        EXPECT_EQ(ReadFileBytes(userFile), user);

        if (sim) {
            // The telephone ran through every fault and still stores what it stored.
            EXPECT_EQ(sim->Stop(), 0) << "the simulated telephone did not end cleanly";
        }
        EXPECT_EQ(ReadFileBytes(phoneFile), phoneBefore);
    }
}

// ---------------------------------------------------------------------------------------------
// Faults that only a time-out ends, through the engine with a short time-out.

struct StalledFault {
    const char* name;
    std::vector<std::string> simArgs;  // empty: a listener that never answers the connection
};

// The fault's name in a test's name and in its failure messages.
void PrintTo(const StalledFault& fault, std::ostream* out) { *out << fault.name; }

const StalledFault kStalledFaults[] = {
    {"connect_time_out", {}},
    {"stall_before_the_headers", {"--fault", "stall"}},
    {"stall_mid_body", {"--fault", "stall-mid-body"}},
};

// One case per fault and page, each waiting out its own time-out, so that they run side by side.
class StalledPeer : public testing::TestWithParam<std::tuple<StalledFault, std::string>> {};

TEST_P(StalledPeer, TimeOutEndsTheStallWithinItsLimit) {
    const auto& [fault, path] = GetParam();
    const std::string options = "timeout=" + std::to_string(kTimeoutMs);
    const std::string body = "x1=n%3DJan%3Bp%3D201";
    TempDir dir;
    std::unique_ptr<PhoneSimProcess> sim;
    std::unique_ptr<UnansweredListener> silent;
    std::string address;
    if (fault.simArgs.empty()) {
        silent = std::make_unique<UnansweredListener>();
        ASSERT_TRUE(silent->Full()) << "could not fill the listener's accept queue";
        address = silent->Address();
    } else {
        sim = std::make_unique<PhoneSimProcess>(kSim, fault.simArgs,
                                                (dir.path() / "sim.err").string());
        address = sim->Address();
    }

    const bool post = path == "/pdir.spa";
    Lines log;
    HttpContext ctx;
    ctx.log = [&log](const std::string& line) { log.push_back(line); };
    std::string response = "kept?";
    const auto start = Clock::now();
    const bool ok = HttpRequest(ctx, address + path, post ? body : "", options, response);
    const auto elapsed = Clock::now() - start;

    EXPECT_FALSE(ok);
    EXPECT_EQ(response, "");
    EXPECT_GE(elapsed, std::chrono::milliseconds(kTimeoutMs - 100));
    EXPECT_LT(elapsed, std::chrono::milliseconds(kTimeoutMs) + kSlack);
    EXPECT_EQ(
        log,
        (Lines{StartLine(address, path, options + "\r\n"),
               FailureLine(address, path, std::to_string(kTimeoutMs), CURLE_OPERATION_TIMEDOUT)}));
    if (sim) {
        EXPECT_EQ(sim->Stop(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FaultMatrixTest, StalledPeer,
                         testing::Combine(testing::ValuesIn(kStalledFaults),
                                          testing::ValuesIn(kPages)),
                         [](const testing::TestParamInfo<StalledPeer::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    PageCaseName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace quillet
