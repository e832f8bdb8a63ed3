// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/curl_transfer.hpp"

namespace quillet {

namespace {

// The multi handle of one transfer, with its easy handle detached again before it goes.
class OneTransfer {
public:
    OneTransfer(const CurlFunctions& curl, CURL* easy)
        : curl_(curl), easy_(easy), multi_(curl.multi_init()) {
        // True only when the multi handle exists and has taken the easy handle, so the destructor
        // detaches only what was attached.
        added_ = multi_ && curl_.multi_add_handle(multi_, easy_) == CURLM_OK;
    }
    ~OneTransfer() {
        // libcurl wants the easy handle removed before the multi handle is cleaned up. The easy
        // handle itself stays the caller's to release.
        if (added_) curl_.multi_remove_handle(multi_, easy_);
        if (multi_) curl_.multi_cleanup(multi_);
    }
    OneTransfer(const OneTransfer&) = delete;
    OneTransfer& operator=(const OneTransfer&) = delete;

    bool Ready() const { return added_; }
    CURLM* Multi() const { return multi_; }

    // How the easy handle's transfer ended, once it has.
    CURLcode Result() const {
        int left = 0;
        // Reads messages until the one for this easy handle turns up. The result is copied out
        // here, since a message does not outlive the handle's removal in the destructor.
        while (CURLMsg* message = curl_.multi_info_read(multi_, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
                return message->data.result;
            }
        }
        return CURLE_OK;
    }

private:
    const CurlFunctions& curl_;
    CURL* easy_;
    CURLM* multi_;
    bool added_ = false;
};

// A multi-interface failure as easy_perform words it.
CURLcode MultiCode(CURLMcode code) {
    return code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_BAD_FUNCTION_ARGUMENT;
}

// Calls the hooks; true when the transfer is to end now.
bool Paused(Transfer& t) {
    // An exception from processEvents makes Guard return false and so ends the transfer like a
    // cancel; errorRaised or foreign records which it was. cancelled is asked afterwards, so a
    // cancel made while events are handled counts in the same round.
    const bool ok = t.Guard([&] {
        if (t.hooks.processEvents) t.hooks.processEvents();
        return true;
    });
    if (ok && !(t.hooks.cancelled && t.hooks.cancelled())) return false;
    t.Abort(CURLE_ABORTED_BY_CALLBACK);
    return true;
}

}  // namespace

CURLcode RunTransfer(const CurlFunctions& curl, CURL* easy, Transfer& t) {
    const OneTransfer transfer(curl, easy);
    if (!transfer.Ready()) return CURLE_OUT_OF_MEMORY;
    const bool hooked = t.hooks.processEvents || t.hooks.cancelled;
    const int waitMs = hooked ? static_cast<int>(kHookStep.count()) : 1000;
    for (;;) {
        int running = 0;
        if (const CURLMcode code = curl.multi_perform(transfer.Multi(), &running)) {
            return MultiCode(code);
        }
        // Tested before the hooks, so a transfer that has just finished returns its own result and
        // not a cancel.
        if (running == 0) return transfer.Result();
        if (hooked && Paused(t)) return CURLE_ABORTED_BY_CALLBACK;
        // Returns early when a socket is ready or a libcurl timer is due, so waitMs is only the
        // upper bound: 10 ms with hooks, 1000 ms without.
        if (const CURLMcode code = curl.multi_poll(transfer.Multi(), nullptr, 0, waitMs, nullptr)) {
            return MultiCode(code);
        }
    }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    // Any count other than length makes libcurl stop with a write error; abortReason keeps the
    // real cause, here the time-out.
    if (t.PastDeadline()) return 0;
    t.Touch();
    // Guard keeps exceptions from unwinding through libcurl's C frames.
    const bool ok = t.Guard([&] {
        if (t.toFile) {
            // The file is opened, and an existing one truncated, only when the first body bytes
            // arrive; a transfer that fails earlier leaves it untouched.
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
            // Checked before appending, so text never grows past the limit: with 16777000 bytes
            // held, 216 more still fit and 217 are refused.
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
    // libcurl calls this while nothing moves too, so only a changed count, in either direction,
    // restarts the stall clock.
    if (downloaded != t.lastDownloaded || uploaded != t.lastUploaded) {
        t.lastDownloaded = downloaded;
        t.lastUploaded = uploaded;
        t.Touch();
    }
    if (t.PastDeadline()) return 1;
    if (Transfer::Clock::now() - t.lastActivity >= t.stallLimit) {
        t.Abort(CURLE_OPERATION_TIMEDOUT);
        return 1;
    }
    return 0;
}

}  // namespace quillet
