// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults/fault_support.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/temp_dir.hpp"

// Builds the log lines a test expects and runs the tool as a child process whose output can be
// compared with them byte for byte. RunCli sends the child's output to files in dir, polls for its
// end against the limit, and reads the files only once the child is gone. The child inherits this
// process's environment through environ, which POSIX leaves to the program to declare.
extern char** environ;

namespace quillet::faults {

namespace fs = std::filesystem;
using test::ReadFileBytes;

std::string StartLine(const std::string& address, const std::string& path,
                      const std::string& options) {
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

// An empty timeoutText leaves "()". The error text comes from libcurl, since its wording can
// differ between releases.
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

// Runs quillet-cli with args; kills it when it runs past limit (the result then shows it).
CliRun RunCli(const std::vector<std::string>& args, const fs::path& dir, Clock::duration limit,
              StandardOutput output) {
    const std::string outFile = (dir / "cli.out").string();
    const std::string errFile = (dir / "cli.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (output) {
        case StandardOutput::File:
            // O_TRUNC matters because tests run the tool several times in one folder.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case StandardOutput::DevFull:
            // Opening this device succeeds; each write then fails with ENOSPC.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case StandardOutput::Closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv will point into these strings, so the vector must be complete before data() is taken
    // and must live until the spawn.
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
    // The result keeps its defaults: exitStatus -1, signalled false, no output and zero elapsed
    // time.
    if (spawned != 0) return run;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // The second, blocking waitpid reaps the killed child and fills status, which is how
        // signalled becomes true below.
        if (Clock::now() - start > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Taken before the files are read; polling can add about 5 ms.
    run.elapsed = Clock::now() - start;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.signalled = WIFSIGNALED(status);
    // In the other modes cli.out may be left from an earlier run in dir, so out stays empty.
    if (output == StandardOutput::File) run.out = ReadFileBytes(outFile);
    run.err = ReadFileBytes(errFile);
    return run;
}

}  // namespace quillet::faults
