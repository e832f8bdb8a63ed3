// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/request_options.hpp"

#include "core/name_value.hpp"
#include "core/phone_address.hpp"
#include "core/text.hpp"

namespace quillet {

// Turns option text and an address into the settings of one HTTP request. The option lines are the
// shared state: the functions that derive flags, time-out and headers look them up afresh on each
// call and so see later changes. SplitUrl writes the login and the https choice into the same
// list, so it has to run before RequestFlags, or an https address would not bring in the secure
// bit. A bad address is reported in the result's problem text, which the caller must check before
// connecting.
RequestOptions::RequestOptions(std::string_view text) {
    std::string expanded;
    expanded.reserve(text.size());
    constexpr std::string_view kMarker = "<cr>";
    size_t from = 0;
    for (auto at = text.find(kMarker); at != std::string_view::npos;
         at = text.find(kMarker, from)) {
        expanded.append(text.substr(from, at - from));
        expanded.push_back('\r');
        from = at + kMarker.size();
    }
    // Adds the rest after the last marker, or the whole text when there is none: "a=1<cr>b=2" ends
    // as two lines.
    expanded.append(text.substr(from));
    lines_ = SplitLines(expanded);
}

std::string RequestOptions::Value(std::string_view name) const {
    const auto at = FindNamedLine(lines_, name);
    return at ? std::string(ValueOfLine(lines_[*at])) : std::string();
}

void RequestOptions::SetValue(std::string_view name, std::string_view value) {
    std::string line = std::string(name) + "=" + std::string(value);
    BlankControlChars(line);
    if (const auto at = FindNamedLine(lines_, name)) {
        lines_[*at] = std::move(line);
    } else {
        lines_.push_back(std::move(line));
    }
}

std::string RequestOptions::LogText() const {
    std::string text;
    for (const auto& line : lines_) {
        if (LineIsNamed(line, "password")) continue;
        text += line;
        text += "\r\n";
    }
    return text;
}

bool IsYes(std::string_view value) {
    // "on", "1" and even "y" pass, "no" and "0" do not. The empty test is needed because find("")
    // succeeds at 0, which would turn every missing option into a yes.
    return !value.empty() &&
           std::string_view("YESONTRUE1").find(AsciiUpper(value)) != std::string_view::npos;
}

UrlParts SplitUrl(const std::string& url, RequestOptions& options) {
    UrlParts parts;
    parts.problem = AddressTextProblem(url);
    if (const UserInfo login = ReadUserInfo(url); login.present) {
        options.SetValue("username", login.user);
        options.SetValue("password", login.password);
        // Decoded, "%0D%0A" would reach the log and an authorization header as a line break.
        if (parts.problem.empty() && HasControlChar(login.user + login.password)) {
            parts.problem = "a control character in the user name or password";
        }
    }
    std::string text = WithoutUserInfo(url);
    if (AsciiUpper(Copy(text, 1, 7)) == "HTTP://") {
        Delete(text, 1, 7);
    } else if (AsciiUpper(Copy(text, 1, 8)) == "HTTPS://") {
        Delete(text, 1, 8);
        parts.port = 443;
        options.SetValue("SECURE", "YES");
    }

    // The added "/" guarantees a match: "example.org/a" and "example.org" both give 12, counted
    // from 1, and the second leaves the path empty.
    const int slash = Pos("/", text + "/");
    parts.host = Copy(text, 1, slash);
    parts.objectPath = Copy(text, slash, static_cast<int>(text.size()));
    if (!parts.host.empty() && parts.host.back() == '/') parts.host.pop_back();

    const HostAndPort split = SplitHostAndPort(parts.host);
    if (split.port) {
        const std::string portText(*split.port);
        parts.host.erase(split.host.size());
        if (!portText.empty()) {
            // Runs even when a problem is already known, so that the port is still read; the first
            // problem found is the one kept.
            const std::string problem = PortProblem(portText, parts.port);
            if (parts.problem.empty()) parts.problem = problem;
        }
    }
    return parts;
}

std::uint32_t RequestFlags(const RequestOptions& options) {
    using namespace request_flag;
    std::uint32_t flags = IsYes(options.Value("USE-CACHE")) ? 0u : (kReload | kNoUi);
    struct Switch {
        const char* name;
        std::uint32_t flag;
    };
    static constexpr Switch kSwitches[] = {
        {"NO_AUTH", kNoAuth},
        {"IGNORE_REDIRECT_TO_HTTPS", kIgnoreRedirectToHttps},
        {"IGNORE_REDIRECT_TO_HTTP", kIgnoreRedirectToHttp},
        {"IGNORE_CERT_DATE_INVALID", kIgnoreCertDateInvalid},
        {"IGNORE_CERT_CN_INVALID", kIgnoreCertCnInvalid},
        {"NO_COOKIES", kNoCookies},
        {"PRAGMA_NOCACHE", kPragmaNoCache},
        {"SECURE", kSecure},
    };
    for (const auto& s : kSwitches) {
        if (IsYes(options.Value(s.name))) flags |= s.flag;
    }
    return flags;
}

std::string StartLine(int port, const std::string& url, const RequestOptions& options) {
    return "http: (" + std::to_string(port) + ") " + url + " header: " + options.LogText();
}

std::uint32_t TimeoutMs(const RequestOptions& options) {
    // A negative number wraps around: "-1" becomes 4294967295 ms.
    return static_cast<std::uint32_t>(
        StrToIntDef(options.Value("timeout"), static_cast<int>(kDefaultTimeoutMs)));
}

std::string AcceptTypes(const RequestOptions& options) {
    std::string accept = options.Value("accept");
    return accept.empty() ? "*/*" : accept;
}

std::string ContentTypeHeader(const RequestOptions& options) {
    const std::string type = options.Value("content-type");
    return "Content-Type: " +
           (type.empty() ? std::string("application/x-www-form-urlencoded") : type);
}

bool UsesNetrc(const RequestOptions& options) {
    return IsYes(options.Value("netrc")) || !options.Value("netrc-file").empty();
}

}  // namespace quillet
