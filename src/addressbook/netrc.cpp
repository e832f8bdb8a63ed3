// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/netrc.hpp"

#include <cstdlib>
#include <vector>

#include "core/data_folder.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

constexpr std::size_t kMaxNetrcBytes = std::size_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The file's tokens; a "macdef" body (up to an empty line) is left out.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        std::string token;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                token += text[i];
            }
            ++i;
        } else {
            while (i < text.size() && !IsBlank(text[i])) token += text[i++];
        }
        if (token == "macdef") {
            const size_t end = text.find("\n\n", i);
            i = end == std::string_view::npos ? text.size() : end + 2;
            continue;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace

std::optional<Credentials> NetrcLogin(std::string_view netrcText, std::string_view host) {
    const std::vector<std::string> tokens = Tokens(netrcText);
    std::optional<Credentials> found;
    bool inEntry = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == "machine" || t == "default") {
            if (found) return found;
            inEntry = t == "default" || (i + 1 < tokens.size() && SameText(tokens[i + 1], host));
            if (t == "machine") ++i;
            if (inEntry) found = Credentials{};
        } else if (inEntry && (t == "login" || t == "password") && i + 1 < tokens.size()) {
            (t == "login" ? found->user : found->password) = tokens[++i];
        }
    }
    return found;
}

std::string NetrcText(const std::string& file) {
    // The user's own files are tried in turn, as curl does; a named file alone.
    const std::vector<std::string> paths = file.empty() ? UserNetrcFiles() : std::vector{file};
    for (const std::string& path : paths) {
        try {
            return ReadRegularFile(path, kMaxNetrcBytes);
        } catch (const FileError&) {
        }
    }
    return {};
}

}  // namespace quillet
