// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_options.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "quillet_version.hpp"

namespace quillet::sim {

namespace {

// Turns the command line into a SimOptions and holds the texts printed for usage, help and
// version. ParseSimOptions walks the arguments once, writing each accepted value straight into the
// caller's options, with ParseNumber checking the numeric ones and the table below mapping fault
// names to Fault values. Rules that span several flags are checked after the walk, so the order of
// flags does not matter to them. The mode names and limits are also spelled out by hand in the
// usage and help texts, so a change to either has to be made there too.
constexpr std::array<std::pair<const char*, Fault>, 11> kFaults = {{
    {"stall", Fault::Stall},
    {"stall-mid-body", Fault::StallMidBody},
    {"reset-mid-body", Fault::ResetMidBody},
    {"trickle", Fault::Trickle},
    {"endless-headers", Fault::EndlessHeaders},
    {"endless-continue", Fault::EndlessContinue},
    {"empty-body", Fault::EmptyBody},
    {"not-found", Fault::NotFound},
    {"post-error", Fault::PostError},
    {"garbage", Fault::Garbage},
    {"huge", Fault::Huge},
}};

// Accepts the text only if all of it is one decimal number within low..high. An empty text or one
// too large for int sets ec, "80x" leaves end short of the text's end, and "-1" parses but falls
// below a low of 0. Leading blanks and a "+" are refused as well, since from_chars skips neither.
// On failure number keeps its former value.
bool ParseNumber(const std::string& text, int low, int high, int& number) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    number = value;
    return true;
}

// The error messages take both limits from these constants, while SimHelp repeats them as plain
// text. The delay limit is ten minutes.
constexpr int kMaxCount = 1000;
constexpr int kMaxDelayMs = 600000;

}  // namespace

// The text ends in its own newline, as the usage and help texts do, so it can be written out as it
// stands.
std::string SimVersion() { return "quillet-phone-sim " + std::string(kVersion) + "\n"; }

std::string SimUsage() {
    return "usage: quillet-phone-sim [--port N] [--bind ADDR] [--model SPA922|SPA502G]\n"
           "                         [--directory FILE.qlf] [--count N] [--delay MS]\n"
           "                         [--restart-seconds S] [--maxlength N] [--truncate]\n"
           "                         [--user NAME --password SECRET [--auth basic|digest]]\n"
           "                         [--fault stall|stall-mid-body|reset-mid-body|trickle|\n"
           "                                  endless-headers|endless-continue|empty-body|\n"
           "                                  not-found|post-error|garbage|huge]\n";
}

std::string SimHelp() {
    // Adjacent literals merge before any + is applied, so the text is one literal, then the
    // std::string from SimUsage(), then another literal. SimUsage() has to stay an operand between
    // them, because two bare literals cannot be added.
    return "quillet-phone-sim: a simulated SPA922 / SPA 502G telephone. It serves the\n"
           "directory page and form over HTTP until it gets SIGINT or SIGTERM, and prints\n"
           "\"Listening on ADDRESS\" once it takes connections.\n"
           "\n" +
           SimUsage() +
           "\n"
           "Options:\n"
           "  --port N             the TCP port (default 0: any free port)\n"
           "  --bind ADDR          the address to listen on (default 127.0.0.1)\n"
           "  --model M            SPA922 (the default) or SPA502G pages\n"
           "  --directory FILE     start from this phonebook file (.qlf) and write every\n"
           "                       post back to it (default: an empty directory in memory)\n"
           "  --count N            N telephones (1 to 1000), each with its own directory\n"
           "                       and order of field names, on N consecutive ports from\n"
           "                       --port on, or with port 0 each on a free port of its\n"
           "                       own (one \"Listening on\" line each); not with --directory\n"
           "  --delay MS           answer every request after MS milliseconds (0 to 600000)\n"
           "  --restart-seconds S  refuse connections for S seconds (0 to 3600) after each\n"
           "                       directory post, as a telephone restarting its pages\n"
           "  --maxlength N        the maxlength of the page's input fields (1 to 4096)\n"
           "  --truncate           keep only what fits in a field, as a telephone that cuts\n"
           "                       long entries\n"
           "  --user NAME          with --password: demand this user name and password (401\n"
           "                       until a request carries them); never printed\n"
           "  --password SECRET    the password that goes with --user\n"
           "  --auth SCHEME        basic (the default) or digest (MD5, qop=auth)\n"
           "  --fault MODE         misbehave, for trying failures:\n"
           "                         stall             accept the request, send nothing\n"
           "                         stall-mid-body    send the head and half the page\n"
           "                         reset-mid-body    the same, then reset the connection\n"
           "                         trickle           send the page one byte a second\n"
           "                         endless-headers   header lines without end\n"
           "                         endless-continue  \"100 Continue\" answers without end\n"
           "                         empty-body        200 with an empty body\n"
           "                         not-found         a 404 page to every request\n"
           "                         post-error        the page, and 500 to the form post\n"
           "                         garbage           bytes that are not HTTP, then close\n"
           "                         huge              a 50 MB page\n"
           "  --version            print the version and exit\n"
           "  -h, --help           print this help and exit\n"
           "\n"
           "Examples:\n"
           "  quillet-phone-sim --port 8922 --directory phonebook.qlf\n"
           "  quillet-phone-sim --port 8922 --user admin --password geheim --auth digest\n"
           "  quillet-phone-sim --port 9000 --count 30 --delay 200\n"
           "  quillet-phone-sim --bind 127.0.0.2 --port 8922\n";
}

// Options are changed as the walk goes, so after a false return they may hold the flags read
// before the mistake. A repeated flag overwrites the earlier value, so the last one wins.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options,
                     std::string& error) {
    // A false return with an empty error means help was asked for, so text left from an earlier
    // call must not survive.
    error.clear();
    bool authGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Help and version end the walk at once: later arguments are not looked at and the checks
        // after the loop do not run. A mistake in an earlier argument is still reported first.
        if (flag == "--help" || flag == "-h") return false;
        if (flag == "--version") {
            options.version = true;
            return true;
        }
        // Handled before the check for a following value, because this flag takes none and may
        // stand last.
        if (flag == "--truncate") {
            options.truncate = true;
            continue;
        }
        // From here on every flag needs a value. rfind with position 0 can match only at the
        // start, which makes it a prefix test.
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return false;
        }
        // Moves past the value so that the loop does not read it as a flag. The value is taken
        // whatever it looks like: in "--user --help" the user name becomes "--help".
        const std::string& value = args[++i];
        if (flag == "--port") {
            if (!ParseNumber(value, 0, 65535, options.port)) {
                error = "--port needs a number from 0 to 65535";
                return false;
            }
        } else if (flag == "--count") {
            if (!ParseNumber(value, 1, kMaxCount, options.count)) {
                error = "--count needs a number from 1 to " + std::to_string(kMaxCount);
                return false;
            }
        } else if (flag == "--delay") {
            if (!ParseNumber(value, 0, kMaxDelayMs, options.delayMs)) {
                error = "--delay needs milliseconds from 0 to " + std::to_string(kMaxDelayMs);
                return false;
            }
        } else if (flag == "--restart-seconds") {
            if (!ParseNumber(value, 0, 3600, options.restartSeconds)) {
                error = "--restart-seconds needs a number from 0 to 3600";
                return false;
            }
        } else if (flag == "--maxlength") {
            if (!ParseNumber(value, 1, 4096, options.maxLength)) {
                error = "--maxlength needs a number from 1 to 4096";
                return false;
            }
        } else if (flag == "--bind") {
            options.bind = value;
        } else if (flag == "--model") {
            const auto model = ParseModel(value);
            if (!model) {
                error = "--model is SPA922 or SPA502G";
                return false;
            }
            options.model = *model;
        } else if (flag == "--directory") {
            options.directoryFile = value;
        } else if (flag == "--user") {
            options.user = value;
        } else if (flag == "--password") {
            options.password = value;
        } else if (flag == "--auth") {
            if (value != "basic" && value != "digest") {
                error = "--auth is basic or digest";
                return false;
            }
            // Only the two accepted spellings get this far, so anything but "basic" is digest.
            options.auth = value == "basic" ? AuthScheme::Basic : AuthScheme::Digest;
            // Basic is also the default, so options.auth alone cannot tell "--auth basic" from no
            // --auth at all; the check after the loop needs to know.
            authGiven = true;
        } else if (flag == "--fault") {
            bool known = false;
            // The comparison is by content and exact, including case. The names in the table are
            // distinct, so running on after a match changes nothing.
            for (const auto& [name, fault] : kFaults) {
                if (value == name) {
                    options.fault = fault;
                    known = true;
                }
            }
            if (!known) {
                error = "unknown fault mode " + value;
                return false;
            }
        } else {
            error = "unknown argument " + flag;
            return false;
        }
    }
    // True when exactly one of the two is empty. An empty value counts as not given, so --user ""
    // with a password is refused too.
    if (options.user.empty() != options.password.empty()) {
        error = "--user and --password go together";
        return false;
    }
    if (authGiven && options.user.empty()) {
        error = "--auth needs --user and --password";
        return false;
    }
    if (options.count > 1 && !options.directoryFile.empty()) {
        error = "--directory holds one telephone's directory: not with --count";
        return false;
    }
    // The last telephone gets port + count - 1: from port 65000, 536 telephones end at 65535 and
    // pass, while 537 would need 65536. Port 0 is exempt because each telephone then gets its own
    // free port. The earlier range checks keep the sum far below int overflow.
    if (options.count > 1 && options.port != 0 && options.port + options.count - 1 > 65535) {
        error = "--count runs past port 65535";
        return false;
    }
    if (options.bind.empty()) {
        error = "--bind needs an address";
        return false;
    }
    return true;
}

}  // namespace quillet::sim
