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
    if (std::find(args.begin(), args.end(), "--port") == args.end()) {
        args.insert(args.end(), {"--port", "0"});
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    stdoutFd_ = UniqueFd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);

    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    if (!stderrFile.empty()) {
        posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    std::vector<std::string> argv_strings{binary};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, binary.c_str(), actions.get(), nullptr, argv.data(), environ);
    writeEnd.Reset();
    if (spawned != 0) {
        pid_ = -1;
        stdoutFd_.Reset();
        throw std::runtime_error("cannot start " + binary);
    }

    // One "Listening on" line for each telephone of a group (--count), read to its end.
    const auto count = std::find(args.begin(), args.end(), "--count");
    const size_t telephones =
        count != args.end() && count + 1 != args.end() ? std::stoul(*(count + 1)) : 1;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    size_t lineStart = 0;
    while (addresses_.size() < telephones) {
        const size_t end = announcement_.find('\n', lineStart);
        if (end != std::string::npos) {
            const std::string line = announcement_.substr(lineStart, end - lineStart);
            lineStart = end + 1;
            if (line.starts_with(kPrefix)) addresses_.push_back(line.substr(sizeof kPrefix - 1));
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{stdoutFd_.get(), POLLIN, 0};
        char buffer[4096];
        ssize_t got = 0;
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            (got = ::read(stdoutFd_.get(), buffer, sizeof buffer)) <= 0) {
            Stop();
            throw std::runtime_error("the simulated telephone announced " +
                                     std::to_string(addresses_.size()) + " of " +
                                     std::to_string(telephones) + " addresses: " + announcement_);
        }
        announcement_.append(buffer, static_cast<size_t>(got));
    }
    address_ = addresses_.front();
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
    if (count < 0 || static_cast<size_t>(count) > addresses_.size()) {
        throw std::out_of_range("the simulated telephones announced fewer addresses");
    }
    return {addresses_.begin(), addresses_.begin() + count};
}

}  // namespace quillet::test
