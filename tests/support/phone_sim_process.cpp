// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/phone_sim_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

// Starts the simulated telephone with its standard output on a pipe and waits for the line that
// announces its address, from which the address and port are taken. The destructor does not run
// when the constructor throws, so the checks made after the spawn call Stop before they throw.
// Stop ends the child and collects its status; a pid_ above 0 marks a child still to be collected.
extern char** environ;

namespace quillet::test {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr char kPrefix[] = "Listening on http://";

// Releases a posix_spawn_file_actions_t on every path.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

PhoneSimProcess::PhoneSimProcess(const std::string& binary, std::vector<std::string> args,
                                 const std::string& stderrFile) {
    // Port 0 lets the system pick a free port, which is why the real one has to be read from the
    // announcement.
    if (std::find(args.begin(), args.end(), "--port") == args.end()) {
        args.insert(args.end(), {"--port", "0"});
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    stdoutFd_ = UniqueFd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);

    FileActions actions;
    // O_CLOEXEC closes both pipe ends in the child, but the duplicate made here does not carry the
    // flag and stays open as its standard output.
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    if (!stderrFile.empty()) {
        posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Owns the characters that argv points to, so it must stay unchanged until the spawn is done.
    std::vector<std::string> argv_strings{binary};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, binary.c_str(), actions.get(), nullptr, argv.data(), environ);
    // While this process held a write end, a child that died early would give no end of file, and
    // the loop below would wait for its full limit.
    writeEnd.Reset();
    if (spawned != 0) {
        pid_ = -1;
        stdoutFd_.Reset();
        throw std::runtime_error("cannot start " + binary);
    }

    // Read up to the end of the address line.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (announcement_.find('\n') == std::string::npos) {
        // Computed anew in each round, so the limit covers the whole announcement however many
        // pieces it comes in.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{stdoutFd_.get(), POLLIN, 0};
        char buffer[256];
        ssize_t got = 0;
        // A timeout, a failed poll, end of file and a failed read all end the start here.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            (got = ::read(stdoutFd_.get(), buffer, sizeof buffer)) <= 0) {
            Stop();
            throw std::runtime_error("the simulated telephone announced no address: " +
                                     announcement_);
        }
        announcement_.append(buffer, static_cast<size_t>(got));
    }
    const auto at = announcement_.find(kPrefix);
    const auto end = announcement_.find('\n', at);
    if (at == std::string::npos) {
        Stop();
        throw std::runtime_error("unexpected announcement: " + announcement_);
    }
    address_ = announcement_.substr(at + sizeof kPrefix - 1, end - at - (sizeof kPrefix - 1));
    port_ = std::stoi(address_.substr(address_.rfind(':') + 1));
}

PhoneSimProcess::~PhoneSimProcess() { Stop(); }

int PhoneSimProcess::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
        int status = 0;
        pid_t done = 0;
        // waitpid gives 0 while the child still runs; its pid or an error ends the loop.
        while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        status_ = status;
        pid_ = -1;
    }
    stdoutFd_.Reset();
    return status_;
}

std::vector<std::string> PhoneSimProcess::GroupAddresses(int count) const {
    std::vector<std::string> addresses;
    // With port 5060 and a count of 3 this gives ports 5060, 5061 and 5062.
    for (int i = 0; i < count; ++i) addresses.push_back("127.0.0.1:" + std::to_string(port_ + i));
    return addresses;
}

}  // namespace quillet::test
