// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phone_address.hpp"

#include "core/text.hpp"

namespace quillet {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

bool IsHttps(std::string_view address) {
    // substr cuts at the end of a shorter address, which then simply compares unequal.
    return SameText(address.substr(0, kHttps.size()), kHttps);
}

size_t SchemeLength(std::string_view address, AddressKind kind) {
    if (SameText(address.substr(0, kHttp.size()), kHttp)) return kHttp.size();
    if (IsHttps(address)) return kHttps.size();
    if (kind == AddressKind::AddressBook) {
        const size_t colon = address.find("://");
        const std::string_view scheme = address.substr(0, colon);
        if (colon != std::string_view::npos && !scheme.empty() &&
            scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789+-.") == std::string_view::npos) {
            return colon + 3;
        }
    }
    return 0;
}

// The last "@" of an address book's user part, npos when it has none. The user part ends
// before the first ":" or "@"; a "/", "?" or "#" before that starts the path. After a ":" the
// password runs on past "/", "?" and "#" to the "@" before the host, unless only digits stand
// between the ":" and the first of them: that is a port, and the path follows.
size_t AddressBookUserEnd(std::string_view address, size_t start) {
    constexpr std::string_view kPathStart = "/?#";
    const size_t first = address.find_first_of(":@/?#", start);
    if (first == std::string_view::npos || kPathStart.find(address[first]) != kPathStart.npos) {
        return std::string_view::npos;
    }
    const size_t at = address[first] == '@' ? first : address.find('@', first);
    if (at == std::string_view::npos) return at;
    if (address[first] == ':') {
        const size_t path = address.find_first_of(kPathStart, first);
        const std::string_view beforePath = address.substr(first + 1, path - first - 1);
        if (path < at && !beforePath.empty() &&
            beforePath.find_first_not_of("0123456789") == std::string_view::npos) {
            return std::string_view::npos;
        }
    }
    // The host follows the last "@" before the path that starts after the first "@".
    const size_t path = address.find_first_of(kPathStart, at);
    return address.substr(0, path).rfind('@');
}

}  // namespace

AddressAuthority FindAuthority(std::string_view address, AddressKind kind) {
    AddressAuthority a;
    a.start = SchemeLength(address, kind);
    // A telephone's user part runs to the last "@": a password may hold "/", "?", "#", "@" and
    // ":" as typed, and a telephone's page path holds no "@".
    const size_t at =
        kind == AddressKind::Telephone ? address.rfind('@') : AddressBookUserEnd(address, a.start);
    if (at != std::string_view::npos && at >= a.start) {
        a.at = at;
        const size_t colon = address.substr(a.start, at - a.start).find(':');
        if (colon != std::string_view::npos) a.colon = a.start + colon;
    }
    const std::string_view pathStart = kind == AddressKind::Telephone ? "/" : "/?#";
    a.end = address.find_first_of(pathStart, a.at == std::string_view::npos ? a.start : a.at + 1);
    if (a.end == std::string_view::npos) a.end = address.size();
    return a;
}

HostAndPort SplitHostAndPort(std::string_view hostAndPort) {
    // The colons of a bracketed IPv6 literal belong to the host.
    const size_t literalEnd = hostAndPort.starts_with('[') ? hostAndPort.find(']') : 0;
    // In "[::1]:8080" the search starts at the "]", so the host is "[::1]" and the port "8080". A
    // "[" that is not closed leaves the whole text as the host.
    const size_t colon = hostAndPort.find(
        ':', literalEnd == std::string_view::npos ? hostAndPort.size() : literalEnd);
    if (colon == std::string_view::npos) return {hostAndPort, std::nullopt};
    return {hostAndPort.substr(0, colon), hostAndPort.substr(colon + 1)};
}

UserInfo ReadUserInfo(std::string_view address, AddressKind kind) {
    const AddressAuthority a = FindAuthority(address, kind);
    UserInfo info;
    if (a.at == std::string_view::npos) return info;
    info.present = true;
    const size_t userEnd = a.colon != std::string_view::npos ? a.colon : a.at;
    info.user = PercentDecoded(address.substr(a.start, userEnd - a.start));
    if (a.colon != std::string_view::npos) {
        info.passwordGiven = true;
        info.password = PercentDecoded(address.substr(a.colon + 1, a.at - a.colon - 1));
    }
    return info;
}

std::string WithoutUserInfo(std::string_view address, AddressKind kind) {
    const AddressAuthority a = FindAuthority(address, kind);
    if (a.at == std::string_view::npos) return std::string(address);
    return std::string(address.substr(0, a.start)) + std::string(address.substr(a.at + 1));
}

std::string NormalizedAddress(std::string_view address) {
    const AddressAuthority a = FindAuthority(address);
    const size_t hostStart = a.at == std::string_view::npos ? a.start : a.at + 1;
    // Only host and port are put in lower case; the path keeps its case.
    const std::string hostAndPort = AsciiLower(address.substr(hostStart, a.end - hostStart));
    std::string path(address.substr(a.end));
    while (path.ends_with('/')) path.pop_back();

    const HostAndPort split = SplitHostAndPort(hostAndPort);
    int port = 0;
    // An empty port ("phone1:") is passed over and port stays 0, so the key is the same as without
    // the ":".
    if (split.port && !split.port->empty() && !PortProblem(*split.port, port).empty()) {
        return hostAndPort + path;  // no port: left as it stands
    }
    std::string key(split.host);
    const int defaultPort = IsHttps(address) ? 443 : 80;
    if (port != 0 && port != defaultPort) key += ":" + std::to_string(port);
    return key + path;
}

std::string WithoutTrailingSlashes(std::string_view address) {
    const size_t hostEnd = FindAuthority(address).end;
    while (address.size() > hostEnd && address.ends_with('/')) address.remove_suffix(1);
    return std::string(address);
}

std::string WithoutPassword(std::string_view address, AddressKind kind) {
    const AddressAuthority a = FindAuthority(address, kind);
    if (a.colon == std::string_view::npos) return std::string(address);
    return std::string(address.substr(0, a.colon)) + std::string(address.substr(a.at));
}

std::string ShownAddress(std::string_view address, AddressKind kind) {
    const AddressAuthority a = FindAuthority(address, kind);
    std::string shown(address);
    if (a.colon != std::string_view::npos) {
        shown =
            std::string(address.substr(0, a.colon + 1)) + "***" + std::string(address.substr(a.at));
    }
    BlankControlChars(shown);
    for (char& c : shown) {
        if (c == '\x7f') c = ' ';
    }
    return shown;
}

// "%XX" becomes the byte XX; a "%" without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text) {
    // One pass, so decoded text is not decoded again: "%2541" gives "%41".
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text before they are read, so a "%" or "%4" at the end
        // is copied as it stands.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool HasControlChar(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 on would be negative and count as below 0x20, so
        // accented letters would be reported as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

std::string AddressTextProblem(std::string_view address) {
    if (HasControlChar(address)) return "a control character in the address";
    if (address.find(' ') != std::string_view::npos) return "a blank in the address";
    // The request option list's line marker: an address is never option text, but a list of
    // addresses or a log line read again must not find it there either.
    if (address.find("<cr>") != std::string_view::npos) return "\"<cr>\" in the address";
    return {};
}

std::string PortProblem(std::string_view text, int& port) {
    // A text that is no number reads as either fallback.
    const int read = StrToIntDef(text, 0);
    if (read != StrToIntDef(text, 1)) return "port " + std::string(text) + " is not a number";
    // Set before the range check, so 70000 reaches the caller along with its reason; for a text
    // that is no number port keeps the caller's value.
    port = read;
    if (read < 1 || read > 65535) return "port " + std::string(text) + " is not from 1 to 65535";
    return {};
}

}  // namespace quillet
