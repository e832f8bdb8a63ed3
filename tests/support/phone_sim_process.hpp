// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the simulated telephone as a child process for a test: starts it on port 0 (a port the
// operating system chooses), reads the addresses it announces, and stops it when the object goes
// away.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "core/unique_fd.hpp"

namespace quillet::test {

class PhoneSimProcess {
public:
    // Starts `binary` with args plus "--port 0" (unless args name a port). The child's standard
    // error goes to stderrFile when one is given, else to the test's own. Throws
    // std::runtime_error when the child cannot be started or announces no address in time.
    PhoneSimProcess(const std::string& binary, std::vector<std::string> args,
                    const std::string& stderrFile = "");
    ~PhoneSimProcess();  // Stop()
    PhoneSimProcess(const PhoneSimProcess&) = delete;
    PhoneSimProcess& operator=(const PhoneSimProcess&) = delete;

    // "127.0.0.1:PORT", as a user would type it into the address box.
    const std::string& Address() const { return address_; }
    int Port() const { return port_; }
    // The addresses of the first count telephones a "--count N" simulator announced, in the
    // order it started them (on port 0 each on a port of its own, not consecutive).
    std::vector<std::string> GroupAddresses(int count) const;
    // Everything the child wrote to standard output up to its last address line.
    const std::string& Announcement() const { return announcement_; }

    // Ends the child with SIGTERM (SIGKILL when it does not end within 5 s) and returns its
    // exit status as waitpid gives it; later calls return the same status.
    int Stop();

private:
    pid_t pid_ = -1;
    UniqueFd stdoutFd_;
    int status_ = -1;
    int port_ = 0;
    std::string address_;
    std::vector<std::string> addresses_;
    std::string announcement_;
};

}  // namespace quillet::test
