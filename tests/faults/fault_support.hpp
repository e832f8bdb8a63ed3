// SPDX-License-Identifier: GPL-3.0-or-later
// What the fault matrix's tests share: the simulated telephone and the tool they run, the log
// lines they expect, and a run of quillet-cli as a child process with a time limit.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quillet::faults {

using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

inline const std::string kSim = QUILLET_PHONE_SIM;
inline const std::string kCli = QUILLET_CLI;
inline const std::string kSample = QUILLET_SAMPLE_QLF;

// The engine's time-out used where only a time-out ends the fault, and the slack the run may
// take beyond it.
inline constexpr int kTimeoutMs = 1000;
inline constexpr auto kSlack = std::chrono::seconds(2);
// Faults that end at once must not wait for any time-out.
inline constexpr auto kAtOnce = std::chrono::seconds(5);

// The two pages a time-out case asks for: the directory (a fetch) and its form (a write).
inline const std::string kPages[] = {"/pdir.htm", "/pdir.spa"};
// A time-out case's name for the page: "fetch" or "write".
inline std::string PageCaseName(const std::string& page) {
    return page == "/pdir.htm" ? "fetch" : "write";
}

// The start line of a request for address + path with the options' log text.
std::string StartLine(const std::string& address, const std::string& path,
                      const std::string& options = "");
// The start line of the directory form's post.
std::string PostStartLine(const std::string& address);
// The send step's failure line.
std::string FailureLine(const std::string& address, const std::string& path,
                        const std::string& timeoutText, CURLcode code);
// The lines, each followed by "\n", as standard error shows them.
std::string Joined(const Lines& lines);

struct CliRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    bool signalled = false;
    std::string out;
    std::string err;
    Clock::duration elapsed{};
};

// Where the tool's standard output goes: a file in the run's folder (read back into out), the
// full device, or nowhere (closed).
enum class StandardOutput { File, DevFull, Closed };

// Runs quillet-cli with args, its output files in dir; kills it when it runs past limit (the
// result then shows it).
CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& dir,
              Clock::duration limit, StandardOutput output = StandardOutput::File);

}  // namespace quillet::faults
