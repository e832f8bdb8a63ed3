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
#include <vector>

#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"
#include "phonelink/http_request.hpp"
#include "support/phone_sim_process.hpp"
#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;
using test::PhoneSimProcess;
using test::ReadFileBytes;
using test::TempDir;
using test::UniqueFd;
using test::WriteFileBytes;

const std::string kSim = QUILLET_PHONE_SIM;
const std::string kCli = QUILLET_CLI;
const std::string kSample = QUILLET_SAMPLE_QLF;

// The engine's time-out used where only a time-out ends the fault, and the slack the run may
// take beyond it.
constexpr int kTimeoutMs = 1000;
constexpr auto kSlack = std::chrono::seconds(2);
// Faults that end at once must not wait for any time-out.
constexpr auto kAtOnce = std::chrono::seconds(5);

std::string StartLine(const std::string& address, const std::string& path,
                      const std::string& options = "") {
    const std::string port = address.substr(address.rfind(':') + 1);
    return "http: (" + port + ") " + address + path + " header: " + options;
}

std::string PostStartLine(const std::string& address) {
    return StartLine(address, "/pdir.spa",
                     "Referer=http://" + address +
                         "/pdir.htm\r\nAccept=text/html, application/xhtml+xml, */*\r\n"
                         "Accept-Language=nl-NL,nl;q=0.5\r\n"
                         "User-Agent=Mozilla/5.0 (Windows) like Gecko\r\nUA-CPU=AMD64\r\n");
}

std::string FailureLine(const std::string& address, const std::string& path,
                        const std::string& timeoutText, CURLcode code) {
    return "http: FAILURE " + address + path + " (" + timeoutText +
           ") Error: " + std::to_string(static_cast<unsigned>(code)) + " - " +
           curl_easy_strerror(code);
}

std::string Joined(const Lines& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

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

struct CliRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    bool signalled = false;
    std::string out;
    std::string err;
    Clock::duration elapsed{};
};

// Runs quillet-cli with args; kills it when it runs past limit (the result then shows it).
CliRun RunCli(const std::vector<std::string>& args, const fs::path& dir, Clock::duration limit) {
    const std::string outFile = (dir / "cli.out").string();
    const std::string errFile = (dir / "cli.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> strings{kCli};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    CliRun run;
    const auto start = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - start > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.elapsed = Clock::now() - start;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.signalled = WIFSIGNALED(status);
    run.out = ReadFileBytes(outFile);
    run.err = ReadFileBytes(errFile);
    return run;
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

std::vector<ImmediateFault> ImmediateFaults() {
    auto transport = [](CURLcode code) {
        return [code](const std::string& a) { return TransportFailure(a, code); };
    };
    auto notADirectory = [](const std::string& a) {
        return Lines{StartLine(a, "/pdir.htm"), "Cannot read 1"};
    };
    auto startOnly = [](const std::string& a) { return Lines{StartLine(a, "/pdir.htm")}; };
    // A 401 page is not a directory page either; the tool then says why in plain words.
    auto loginAsked = [](const std::string& a) {
        return Lines{StartLine(a, "/pdir.htm"), "Cannot read 1",
                     "quillet-cli: the telephone at " + a +
                         " asks for a user name and password (give --user or --netrc)"};
    };
    return {
        {"refused port",
         {},
         false,
         transport(CURLE_COULDNT_CONNECT),
         transport(CURLE_COULDNT_CONNECT)},
        {"reset mid-body",
         {"--fault", "reset-mid-body"},
         false,
         transport(CURLE_RECV_ERROR),
         transport(CURLE_RECV_ERROR)},
        {"bytes that are not HTTP",
         {"--fault", "garbage"},
         false,
         transport(CURLE_UNSUPPORTED_PROTOCOL),
         transport(CURLE_UNSUPPORTED_PROTOCOL)},
        {"50 MB body",
         {"--fault", "huge"},
         false,
         transport(CURLE_FILESIZE_EXCEEDED),
         transport(CURLE_FILESIZE_EXCEEDED)},
        {"empty body", {"--fault", "empty-body"}, false, startOnly, startOnly},
        {"404 page", {"--fault", "not-found"}, false, notADirectory, notADirectory},
        {"401 page", {"--user", "admin", "--password", "secret"}, false, loginAsked, loginAsked},
        {"500 to the write",
         {"--fault", "post-error"},
         true,
         {},
         [](const std::string& a) {
             // The user's file fills entry 100, which the window does not show.
             return Lines{StartLine(a, "/pdir.htm"),
                          "WARNING: entry 100: holds data the window does not show",
                          PostStartLine(a),
                          "ERROR: <html><head><title>500 Internal Server Error</title></head>"
                          "<body><h1>500 Internal Server Error</h1></body></html>\n",
                          "Not saved!"};
         }},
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
        std::string address = "127.0.0.1:" + std::to_string(test::UnusedPort());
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
        EXPECT_EQ(push.err, Joined(expected));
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

TEST(FaultMatrixTest, TimeOutEndsEveryStallWithinItsLimit) {
    const std::vector<StalledFault> faults = {
        {"connect time-out", {}},
        {"stall before the headers", {"--fault", "stall"}},
        {"stall mid-body", {"--fault", "stall-mid-body"}},
    };
    const std::string options = "timeout=" + std::to_string(kTimeoutMs);
    const std::string body = "x1=n%3DJan%3Bp%3D201";
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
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

        for (const char* path : {"/pdir.htm", "/pdir.spa"}) {
            SCOPED_TRACE(path);
            const bool post = std::string(path) == "/pdir.spa";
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
            EXPECT_EQ(log, (Lines{StartLine(address, path, options + "\r\n"),
                                  FailureLine(address, path, std::to_string(kTimeoutMs),
                                              CURLE_OPERATION_TIMEDOUT)}));
        }
        if (sim) {
            EXPECT_EQ(sim->Stop(), 0);
        }
    }
}

}  // namespace
}  // namespace quillet
