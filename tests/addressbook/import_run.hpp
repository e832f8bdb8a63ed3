// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quillet-cli for an import test with a given environment, and reads what it printed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "addressbook/addressbook_import.hpp"
#include "addressbook/source_cache.hpp"
#include "cli/cli_run.hpp"

namespace quillet::test {

// Main with these environment variables and no terminal.
inline Result RunWith(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& environment = {}) {
    cli::PasswordSources sources{
        [environment](const std::string& name) -> std::optional<std::string> {
            const auto it = environment.find(name);
            if (it == environment.end()) return std::nullopt;
            return it->second;
        },
        [] { return false; },
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; },
    };
    return RunCli(args, sources);
}

// The filled entries of print's output as "name;number", in entry order.
inline std::vector<std::string> PrintedEntries(const std::string& out) {
    std::vector<std::string> entries;
    for (std::string line : Lines(out)) {
        if (line.ends_with('\r')) line.pop_back();
        const std::string entry = line.substr(line.find(';') + 1);
        if (entry != ";") entries.push_back(entry);
    }
    return entries;
}

// Removes the cache an import from address left, so that no test sees another's.
class CacheOf {
public:
    explicit CacheOf(std::string address)
        : file_(CacheFileOfSource(DefaultCacheFolder(), address)) {
        std::filesystem::remove(file_);
    }
    ~CacheOf() {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    CacheOf(const CacheOf&) = delete;
    CacheOf& operator=(const CacheOf&) = delete;
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

}  // namespace quillet::test
