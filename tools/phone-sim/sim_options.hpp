// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of the simulated telephone.
#pragma once

#include <string>
#include <vector>

#include "sim_auth.hpp"
#include "sim_directory.hpp"

namespace quillet::sim {

// How the telephone misbehaves, for tests of the program's failure paths.
enum class Fault {
    None,
    Stall,            // accepts the request and sends nothing
    StallMidBody,     // sends the head and half the page, then nothing
    ResetMidBody,     // sends the head and half the page, then resets the connection
    EmptyBody,        // 200 with an empty body to every request
    NotFound,         // a 404 page to every request
    PostError,        // the page as usual, a 500 page to the form post
    Garbage,          // bytes that are not HTTP, then closes
    Huge,             // a 50 MB page
    Trickle,          // the page, one byte a second
    EndlessHeaders,   // a status line, then header lines without end
    EndlessContinue,  // "100 Continue" answers without end
};

struct SimOptions {
    int port = 0;  // 0: any free port
    std::string bind = "127.0.0.1";
    Model model = Model::Spa922;
    std::string directoryFile;  // empty: an empty directory kept in memory only
    std::string user;
    std::string password;  // with user: HTTP authentication is demanded
    AuthScheme auth = AuthScheme::Basic;
    Fault fault = Fault::None;
    bool version = false;             // --version: print SimVersion() and stop
    int count = 1;                    // telephones on consecutive ports from port on
    int delayMs = 0;                  // every answer waits this long
    int index = 0;                    // which of the count this one is: its field names' variant
    int restartSeconds = 0;           // refuses connections this long after each form post
    int maxLength = kFieldMaxLength;  // the maxlength of the page's inputs
    bool truncate = false;            // keeps only the first maxLength characters of an entry
};

// Parses the arguments (without the program name). On a mistake returns false and sets error
// to a one-line explanation; "--help" returns false with an empty error.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

// The usage lines, written after a usage error.
std::string SimUsage();

// --help: what the program does, then every option with what it does, in 80 columns.
std::string SimHelp();

// "quillet-phone-sim " and the release version, one line.
std::string SimVersion();

}  // namespace quillet::sim
