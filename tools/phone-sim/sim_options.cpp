// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_options.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "quillet_version.hpp"

namespace quillet::sim {

namespace {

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

bool ParseNumber(const std::string& text, int low, int high, int& number) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    number = value;
    return true;
}

constexpr int kMaxCount = 1000;
constexpr int kMaxDelayMs = 600000;

}  // namespace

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

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options,
                     std::string& error) {
    error.clear();
    bool authGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") return false;
        if (flag == "--version") {
            options.version = true;
            return true;
        }
        if (flag == "--truncate") {
            options.truncate = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return false;
        }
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
            options.auth = value == "basic" ? AuthScheme::Basic : AuthScheme::Digest;
            authGiven = true;
        } else if (flag == "--fault") {
            bool known = false;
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
