// SPDX-License-Identifier: GPL-3.0-or-later
// The state one transfer's callbacks share, and the callbacks libcurl calls during it: body
// bytes to a string or a file, header bytes, and progress (repainting and stall detection).
#pragma once

#include <chrono>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

#include "http/curl_library.hpp"

namespace quillet {

// A directory page is a few tens of kilobytes; a text body beyond this is refused.
inline constexpr curl_off_t kMaxTextBody = 16 * 1024 * 1024;

// What a transfer asks of its caller while it waits; both may be empty. Both are called on the
// thread the transfer runs on, at least every kHookStep.
struct TransferHooks {
    std::function<void()> processEvents;  // called repeatedly: the window repaints there
    std::function<bool()> cancelled;      // true ends the transfer as cancelled by the user
};

// How long a transfer with hooks waits for its sockets before it calls them again; one without
// waits up to a second, or until libcurl's next timer.
inline constexpr std::chrono::milliseconds kHookStep{10};

struct Transfer {
    using Clock = std::chrono::steady_clock;

    // A transfer stalls out after limit without progress, and ends after twice limit in all,
    // however steadily a peer trickles bytes or header lines. hooks outlives the transfer.
    Transfer(const TransferHooks& hooks, std::chrono::milliseconds limit)
        : hooks(hooks), stallLimit(limit), totalLimit(2 * limit) {}

    const TransferHooks& hooks;
    std::chrono::milliseconds stallLimit;
    std::chrono::milliseconds totalLimit;
    Clock::time_point lastActivity = Clock::now();
    Clock::time_point deadline = Clock::time_point::max();
    curl_off_t lastDownloaded = 0;
    curl_off_t lastUploaded = 0;

    bool toFile = false;
    std::string fileName;
    std::ofstream file;
    bool fileCreated = false;

    std::string text;      // text mode: the body so far
    curl_off_t total = 0;  // body bytes received

    CURLcode abortReason = CURLE_OK;  // why a callback stopped the transfer
    bool errorRaised = false;         // an ordinary error was raised inside a callback
    std::exception_ptr foreign;       // anything else thrown inside a callback

    void Touch() { lastActivity = Clock::now(); }

    // Starts the clock of the whole transfer; call once, just before it begins.
    void Start() {
        Touch();
        deadline = lastActivity + totalLimit;
    }

    // True, with the transfer marked as timed out, once the whole transfer has run too long.
    bool PastDeadline() {
        if (Clock::now() < deadline) return false;
        Abort(CURLE_OPERATION_TIMEDOUT);
        return true;
    }

    bool CreateFile() {
        file.open(fileName, std::ios::binary | std::ios::trunc);
        fileCreated = file.is_open();
        return fileCreated;
    }

    void Abort(CURLcode reason) {
        if (abortReason == CURLE_OK) abortReason = reason;
    }

    // Runs a callback body, turning anything it throws into a stopped transfer.
    template <typename F>
    bool Guard(F&& f) {
        try {
            return f();
        } catch (const std::exception&) {
            errorRaised = true;
        } catch (...) {
            foreign = std::current_exception();
        }
        return false;
    }
};

// Runs the transfer of easy, set up with the callbacks below, to its end and returns how it
// ended. Between two waits for its sockets it calls the hooks: a cancel ends it at once with
// CURLE_ABORTED_BY_CALLBACK.
CURLcode RunTransfer(const CurlFunctions& curl, CURL* easy, Transfer& t);

// CURLOPT_WRITEFUNCTION: stores body bytes; user is the Transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user);

// CURLOPT_HEADERFUNCTION: header bytes count as activity, until the transfer's deadline; user
// is the Transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user);

// CURLOPT_XFERINFOFUNCTION: called whenever libcurl works on the transfer, also while nothing
// arrives: stops a transfer that has stalled for the time-out or that has passed its deadline.
int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded);

}  // namespace quillet
