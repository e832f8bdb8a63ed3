// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP GET or POST steered by a request option list; logs its start line and every failure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/credentials.hpp"
#include "core/text.hpp"
#include "http/http_status.hpp"

namespace quillet {

// How a request ended, for a caller that words a failure in its own terms.
struct RequestReport {
    std::string url;             // as the log shows it: a password reads "***"
    bool post = false;           // the request carried a body
    std::string addressProblem;  // why the address was refused before anything was sent
    int error = 0;               // libcurl's code of a failed session, connection or transfer
    std::string errorText;       // "Error: " + code + " - " + libcurl's text, with error
    long status = 0;             // HTTP status of the answer; 0 when none arrived
    long long bodyBytes = 0;     // body bytes received
};

// What a request needs of its caller: where its log lines go, and optional hooks for the time
// a transfer waits.
struct HttpContext {
    LogSink log;
    // Called repeatedly while a transfer waits, on the thread it runs on.
    std::function<void()> processEvents;
    // Polled while a transfer waits, on the thread it runs on, every few milliseconds; true ends
    // the transfer at once as cancelled by the user.
    std::function<bool()> cancelled{};
    // Runs the transfer (what is sent and received after the start line) and returns once it
    // has ended, e.g. on a thread of its own while the caller's thread goes on with its events;
    // none: it runs on the caller's thread. Log lines and the other hooks below are called on
    // the caller's thread either way.
    std::function<void(const std::function<void()>& transfer)> runTransfer{};
    // Offered when the telephone asks for them (basic or digest, as it asks), unless the
    // request's own options name a user or a password.
    std::optional<Credentials> credentials{};
    // Credentials looked up per host in a netrc file, as curl does, when the telephone asks:
    // nullopt for none, "" for the user's ~/.netrc, else that file. The request's own netrc
    // options come first.
    std::optional<std::string> netrcFile{};
    // Time-out of every request in milliseconds when its options set none; 0: the default.
    std::uint32_t timeoutMs = 0;
    // Told the HTTP status of every answer (0 when none arrived), e.g. to notice a 401.
    std::function<void(long status)> answered{};
    // Told how every request ended, once it has ended (not when an exception cut it short).
    std::function<void(const RequestReport&)> reported{};
};

// Writes text to the context's log, when it has one.
void Log(const HttpContext& ctx, const std::string& text);

// Performs the request. An empty body makes a GET, any other body a POST. options is the
// request option list ("name=value" lines joined by "<cr>"). In text mode response receives the
// body (at most 16 MiB); with the option TOFILE the body goes to that file instead. Returns true
// when the request succeeded: text mode needs at least one body byte, file mode the announced
// length. A connection that fails, stalls longer than the time-out, resets or ends short of its
// Content-Length fails with a logged line and an empty response. When status is given it
// receives the HTTP status of the answer (0 when none arrived); the result does not depend on it.
bool HttpRequest(const HttpContext& ctx, const std::string& url, const std::string& body,
                 const std::string& options, std::string& response, long* status = nullptr);

class RequestOptions;
// The same with the option list built by the caller, so that a value taken from elsewhere (an
// address) stays one value.
bool HttpRequest(const HttpContext& ctx, const std::string& url, const std::string& body,
                 RequestOptions options, std::string& response, long* status = nullptr);

}  // namespace quillet
