// SPDX-License-Identifier: GPL-3.0-or-later
// A password given to quillet-cli in its environment is not readable in /proc/PID/environ while
// the run goes on: the real program, watched from outside while it waits on a request.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/raw_listener.hpp"
#include "support/temp_dir.hpp"

namespace quillet::cli {
namespace {

using namespace std::chrono_literals;

// quillet-cli started with args and env as its whole environment, its output discarded.
class CliProcess {
public:
    CliProcess(std::vector<std::string> args, std::vector<std::string> env) {
        args.insert(args.begin(), QUILLET_CLI);
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        ::execve(QUILLET_CLI, argv.data(), envp.data());
        ::_exit(127);
    }
    ~CliProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // The process's environment as /proc shows it; empty when it cannot be read.
    std::string Environ() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/environ", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    pid_t pid_ = -1;
};

TEST(PasswordEnvironment, ThePasswordLeavesProcEnvironOnceTaken) {
    const test::TempDir home("quillet-cli-environ");
    const std::string secret = "Zoek-mij-in-environ-42";
    // The server holds each request unanswered while /proc is read.
    const struct {
        const char* variable;
        std::vector<std::string> args;
    } cases[] = {
        {"QUILLET_PASSWORD", {"--user", "admin", "fetch"}},
        {"QUILLET_ADDRESSBOOK_PASSWORD", {"import"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        test::RawListener server({test::RawScript{test::HttpReply("HTTP/1.0 200 OK", "x"), 20s}});
        std::vector<std::string> args = c.args;
        args.push_back(args.back() == "import" ? "http://alice@" + server.Address() + "/book/"
                                               : server.Address());
        const CliProcess cli(
            args, {"HOME=" + home.path().string(), std::string(c.variable) + "=" + secret});
        ASSERT_TRUE(server.WaitForRequests(1, 20s));
        // Readable by root (the tests' usual user); another user cannot read it at all.
        const std::string environ = cli.Environ();
        EXPECT_TRUE(environ.empty() || environ.find("HOME=") != std::string::npos) << environ;
        EXPECT_EQ(environ.find(secret), std::string::npos);
    }
}

}  // namespace
}  // namespace quillet::cli
