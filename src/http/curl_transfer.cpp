// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/curl_transfer.hpp"

namespace quillet {

// Stores the body of a transfer and decides when to stop it, through callbacks that share one
// Transfer. The data callbacks stop libcurl by returning 0 instead of the bytes offered, the
// progress one by returning 1. The reason is left in abortReason, where the first one recorded
// wins, or in errorRaised or foreign when something was thrown.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (t.PastDeadline()) return 0;
    t.Touch();
    const bool ok = t.Guard([&] {
        if (t.toFile) {
            // Creation truncates, so it waits for the first body bytes: a transfer that fails
            // earlier leaves an existing file untouched.
            if (!t.fileCreated && !t.CreateFile()) {
                t.Abort(CURLE_WRITE_ERROR);
                return false;
            }
            t.file.write(data, static_cast<std::streamsize>(length));
            if (!t.file) {
                t.Abort(CURLE_WRITE_ERROR);
                return false;
            }
        } else {
            // Checked before appending: with 16777000 bytes held, a chunk of 216 still fits and
            // one of 217 is refused.
            if (t.total + static_cast<curl_off_t>(length) > kMaxTextBody) {
                t.Abort(CURLE_FILESIZE_EXCEEDED);
                return false;
            }
            t.text.append(data, length);
        }
        t.total += static_cast<curl_off_t>(length);
        return true;
    });
    return ok ? length : 0;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.PastDeadline()) return 0;
    t.Touch();
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& t = *static_cast<Transfer*>(user);
    // Only a changed count is activity; touching on every call would hide a stall.
    if (downloaded != t.lastDownloaded || uploaded != t.lastUploaded) {
        t.lastDownloaded = downloaded;
        t.lastUploaded = uploaded;
        t.Touch();
    }
    const bool ok = t.Guard([&] {
        if (t.hooks.processEvents) t.hooks.processEvents();
        return true;
    });
    if (!ok) return 1;
    if (t.hooks.cancelled && t.hooks.cancelled()) {
        t.Abort(CURLE_ABORTED_BY_CALLBACK);
        return 1;
    }
    if (t.PastDeadline()) return 1;
    if (Transfer::Clock::now() - t.lastActivity >= t.stallLimit) {
        t.Abort(CURLE_OPERATION_TIMEDOUT);
        return 1;
    }
    return 0;
}

}  // namespace quillet
