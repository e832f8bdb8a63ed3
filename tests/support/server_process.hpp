// SPDX-License-Identifier: GPL-3.0-or-later
// Real servers for tests (an address-book server, a directory server): started as child
// processes on a loopback port the system chooses and stopped when the object goes away.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quillet::test {

// A loopback port the system has just handed out, for a server that cannot take port 0 itself
// (slapd reads it as LDAP's own port): another connection may take it before the server binds
// it, and the server then ends at once.
int SystemPort();

// The loopback TCP ports process pid listens on, in the order of its descriptors.
std::vector<int> ListeningPorts(pid_t pid);

class ServerProcess {
public:
    // Starts argv (argv[0] looked up in PATH) with env ("NAME=value") added to the test's own
    // environment, standard output and error to logFile, and waits until 127.0.0.1:port takes
    // connections; with port 0 (a server told to listen on port 0), until the child listens on
    // a port, which Port() then gives. Throws std::runtime_error, with the log, when the child
    // ends or 20 s pass.
    ServerProcess(const std::vector<std::string>& argv, int port, const std::string& logFile,
                  const std::vector<std::string>& env = {});
    ~ServerProcess();  // SIGTERM, then SIGKILL after 5 s
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }

private:
    bool ListensOnItsOwnPort();
    void Stop();
    pid_t pid_ = -1;
    int port_ = 0;
};

// Runs a program to its end with its output (standard output and error) in output; returns its
// exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
               const std::vector<std::string>& env = {});

}  // namespace quillet::test
