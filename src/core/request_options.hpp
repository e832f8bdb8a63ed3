// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of an HTTP request that need no network: the request option list, the address
// splitter, the yes-value test, the request flags and the start line of the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The connect and stall time-out of a request that names none.
inline constexpr std::uint32_t kDefaultTimeoutMs = 30000;

// Request flag bits, with the values the telephone link has always used for them.
namespace request_flag {
inline constexpr std::uint32_t kReload = 0x80000000u;
inline constexpr std::uint32_t kNoUi = 0x00000200u;
inline constexpr std::uint32_t kNoAuth = 0x00040000u;
inline constexpr std::uint32_t kIgnoreRedirectToHttps = 0x00004000u;
inline constexpr std::uint32_t kIgnoreRedirectToHttp = 0x00008000u;
inline constexpr std::uint32_t kIgnoreCertDateInvalid = 0x00002000u;
inline constexpr std::uint32_t kIgnoreCertCnInvalid = 0x00001000u;
inline constexpr std::uint32_t kNoCookies = 0x00080000u;
inline constexpr std::uint32_t kPragmaNoCache = 0x00000100u;
inline constexpr std::uint32_t kSecure = 0x00800000u;
}  // namespace request_flag

// A list of name=value lines that steers one request. Names are compared without regard to
// ASCII letter case and the first matching line wins; a missing name reads as "".
class RequestOptions {
public:
    RequestOptions() = default;

    // Builds the list from a caller's option text: every "<cr>" (exactly so) becomes a line
    // break, then the text is split at CR LF, CR and LF; a NUL byte ends the text.
    explicit RequestOptions(std::string_view text);

    // Everything after the first "=" of the first line whose name matches; "" when none does.
    // Lines without "=" never match.
    std::string Value(std::string_view name) const;

    // Gives the first line named name the value (the line becomes name=value); appends such a
    // line when none exists. A line is one line: a control character (a line break, a NUL) in
    // the name or the value becomes a blank.
    void SetValue(std::string_view name, std::string_view value);

    const std::vector<std::string>& Lines() const { return lines_; }

    // Every line followed by CR LF, leaving out lines named "password" (any case), so that the
    // text can be logged.
    std::string LogText() const;

private:
    std::vector<std::string> lines_;
};

// True when the value, ASCII-upper-cased, is not empty and is a piece of "YESONTRUE1".
bool IsYes(std::string_view value);

// An address split into the parts a connection needs.
struct UrlParts {
    std::string host;        // a bracketed IPv6 literal keeps its brackets
    std::string objectPath;  // from the first "/" on; "" when the address has none
    int port = 80;           // as read; may lie outside 1..65535
    // Why no connection may be made to this address; empty when it may.
    std::string problem;
};

// Splits an address: an "http://" prefix is dropped; an "https://" prefix is dropped, selects
// port 443 and sets the option "SECURE" to "YES" in options. Other schemes are not recognised.
// A "user:password@" part is dropped and sets the options "username" and "password". A ":" in
// the host part (after the "]" of a bracketed IPv6 literal) is followed by the port; an empty
// port keeps the port so far. A control character or a blank anywhere, and a port that is not
// a number from 1 to 65535, set problem.
UrlParts SplitUrl(const std::string& url, RequestOptions& options);

// The request flags: RELOAD|NO_UI unless "USE-CACHE" is a yes-value, plus the flag of every
// option among NO_AUTH, IGNORE_REDIRECT_TO_HTTPS, IGNORE_REDIRECT_TO_HTTP,
// IGNORE_CERT_DATE_INVALID, IGNORE_CERT_CN_INVALID, NO_COOKIES, PRAGMA_NOCACHE and SECURE that
// holds a yes-value.
std::uint32_t RequestFlags(const RequestOptions& options);

// The log line that opens a request: "http: (" port ") " url " header: " options' LogText.
std::string StartLine(int port, const std::string& url, const RequestOptions& options);

// The connect and stall time-out in milliseconds: the "timeout" option read as an integer
// (kDefaultTimeoutMs when not a number), taken as an unsigned 32-bit number.
std::uint32_t TimeoutMs(const RequestOptions& options);

// Whether credentials are to be looked up per host in a netrc file: "netrc" holds a yes-value
// (the user's ~/.netrc) or "netrc-file" names a file.
bool UsesNetrc(const RequestOptions& options);

// The accepted media types: the "accept" option when not empty, else "*/*".
std::string AcceptTypes(const RequestOptions& options);

// The header that announces a POST body's type: "Content-Type: " + the "content-type" option,
// or "Content-Type: application/x-www-form-urlencoded" when that option is empty.
std::string ContentTypeHeader(const RequestOptions& options);

}  // namespace quillet
