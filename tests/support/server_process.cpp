// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/server_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "core/unique_fd.hpp"
#include "support/temp_dir.hpp"

// Runs helper programs for tests as child processes. Spawn launches a program with its output in a
// file. ServerProcess polls the child until it accepts connections or shows a listening port in
// /proc, and RunProgram waits for the child to end. A started child must also be reaped through
// waitpid, which is why the failure paths and Stop both do so before the process id is forgotten.
extern char** environ;

namespace quillet::test {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Tries one connection and closes it at once through UniqueFd, so the server under test sees an
// extra connection that carries no data.
bool Accepts(int port) {
    const UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(port);
    return ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Spawns argv with output to outputFile; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& outputFile,
            const std::vector<std::string>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This must follow the opening of standard output: standard error then shares that open file
    // and its offset, so the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The spawn call wants writable char pointers, so they point into local copies, which must
    // stay unchanged until the call returns.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    // The added variables come before the inherited ones, so a lookup that takes the first match,
    // as getenv does, finds the test's value when a name occurs twice.
    std::vector<std::string> variables = env;
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = -1;
    // The result is an error number and 0 means success; errno is not used.
    const int spawned = ::posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

}  // namespace

// Joins two tables on the socket inode: the process's descriptor links and the kernel's list of
// IPv4 TCP sockets. A process that is already gone gives an empty list.
std::vector<int> ListeningPorts(pid_t pid) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::vector<std::pair<int, std::string>> sockets;  // descriptor, socket inode
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code unreadable;
        const std::string target = std::filesystem::read_symlink(entry.path(), unreadable);
        if (!unreadable && target.starts_with("socket:[")) {
            // For "socket:[12345]", 14 characters long, this takes 5 characters from position 8,
            // which is "12345".
            sockets.emplace_back(std::stoi(entry.path().filename().string()),
                                 target.substr(8, target.size() - 9));
        }
    }
    // The folder is read in no particular order; sorting the pairs puts the lowest descriptor
    // first, which ListensOnItsOwnPort relies on.
    std::sort(sockets.begin(), sockets.end());
    // /proc/net/tcp: "sl local_address rem_address st ... inode", addresses as hex "IP:PORT",
    // state 0A for a listening socket.
    std::map<std::string, int> listening;
    std::istringstream table(ReadFileBytes("/proc/net/tcp"));
    std::string row;
    // The first row holds the column titles.
    std::getline(table, row);
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        // Each queue pair and the timer pair are joined by a colon and read as one word, so the
        // inode is the tenth word.
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        // The port is hexadecimal: "0100007F:1F90" gives 8080.
        if (state == "0A")
            listening[inode] = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
    }
    std::vector<int> ports;
    for (const auto& [fd, inode] : sockets) {
        if (const auto found = listening.find(inode); found != listening.end()) {
            ports.push_back(found->second);
        }
    }
    return ports;
}

int SystemPort() {
    const UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // Binding to port 0 makes the system choose; getsockname then overwrites address with the
    // choice. The socket closes on return, which frees the port for the server.
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    return ntohs(address.sin_port);
}

ServerProcess::ServerProcess(const std::vector<std::string>& argv, int port,
                             const std::string& logFile, const std::vector<std::string>& env)
    : port_(port) {
    pid_ = Spawn(argv, logFile, env);
    if (pid_ < 0) throw std::runtime_error("cannot start " + argv.at(0));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // With port 0 the check itself fills in port_, so the loop changes to connecting if it is
    // evaluated again.
    while (port_ == 0 ? !ListensOnItsOwnPort() : !Accepts(port_)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_ || Clock::now() > deadline) {
            // A constructor that throws runs no destructor, so a child that is still running at
            // the deadline has to be stopped here.
            if (Clock::now() > deadline) Stop();
            pid_ = -1;
            throw std::runtime_error(argv[0] + " did not start: " + ReadFileBytes(logFile));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ServerProcess::ListensOnItsOwnPort() {
    const std::vector<int> ports = ListeningPorts(pid_);
    if (!ports.empty()) port_ = ports.front();
    return port_ != 0;
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Stop() {
    // Makes a repeated call do nothing, and keeps kill from getting 0 or -1, which would signal a
    // whole process group or every process it may reach.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // A result of 0 means the child is still running; its process id ends the loop and has reaped
    // it.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

// Output goes to a file, not a pipe, so a talkative program cannot block on a full pipe. There is
// no time limit. A program ended by a signal also gives -1.
int RunProgram(const std::vector<std::string>& argv, std::string* output,
               const std::vector<std::string>& env) {
    const TempDir folder("run");
    const std::string file = folder.File("output");
    const pid_t pid = Spawn(argv, file, env);
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (output) *output = ReadFileBytes(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quillet::test
