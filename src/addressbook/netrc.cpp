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

// The position after the line that holds position i.
size_t NextLine(std::string_view text, size_t i) {
    const size_t end = text.find('\n', i);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// The file's tokens, as curl reads them: separated by blanks and line breaks, double-quoted with
// backslash escapes where they hold blanks. A line whose first token starts with "#" is a
// comment. A "macdef" keyword's body runs from the next line to an empty line ("\n" or "\r\n").
// Values (after "machine", "login", "password", "account") are never keywords.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> tokens;
    size_t i = 0;
    size_t lineStart = 0;
    bool valueNext = false;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            if (text[i] == '\n') lineStart = i + 1;
            ++i;
            continue;
        }
        const bool firstOnLine = text.substr(lineStart, i - lineStart).find_first_not_of(" \t\r") ==
                                 std::string_view::npos;
        if (text[i] == '#' && firstOnLine && !valueNext) {
            i = lineStart = NextLine(text, i);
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
        if (!valueNext && SameText(token, "macdef")) {
            // The macro's name ends the line; its body ends at the first empty line.
            i = NextLine(text, i);
            while (i < text.size() && text[i] != '\n' && !text.substr(i).starts_with("\r\n")) {
                i = NextLine(text, i);
            }
            lineStart = i;
            continue;
        }
        valueNext = !valueNext && (SameText(token, "machine") || SameText(token, "login") ||
                                   SameText(token, "password") || SameText(token, "account"));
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
        const bool hasValue = i + 1 < tokens.size();
        if (SameText(t, "machine") || SameText(t, "default")) {
            if (found) return found;
            const bool isDefault = SameText(t, "default");
            inEntry = isDefault || (hasValue && SameText(tokens[i + 1], host));
            if (!isDefault) ++i;
            if (inEntry) found = Credentials{};
        } else if (SameText(t, "login") || SameText(t, "password") || SameText(t, "account")) {
            // The next token is this keyword's value whatever it reads, in any entry.
            if (!hasValue) break;
            ++i;
            if (inEntry && SameText(t, "login")) found->user = tokens[i];
            if (inEntry && SameText(t, "password")) found->password = tokens[i];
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
