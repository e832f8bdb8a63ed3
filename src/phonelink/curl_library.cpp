// SPDX-License-Identifier: GPL-3.0-or-later
#include "phonelink/curl_library.hpp"

#include "phonelink/library_loader.hpp"

namespace quillet {

namespace {

// Looks one function up by name; on failure leaves the loader's reason in error.
template <typename F>
bool Resolve(void* handle, const char* name, F& function, std::string& error) {
    void* symbol = loader::FindFunction(handle, name, error);
    if (!symbol) return false;
    // The cast cannot be checked against the real function, so each name must be paired with the
    // field of its exact type.
    function = reinterpret_cast<F>(symbol);
    return true;
}

}  // namespace

void CurlLibrary::Close::operator()(void* handle) const { loader::Close(handle); }

CurlLibrary::CurlLibrary() {
    // Without a handle nothing is looked up, and error_ is not overwritten by later steps.
    handle_.reset(loader::OpenCurl(error_));
    if (!handle_) return;
    void* h = handle_.get();
    CurlFunctions& f = functions_;
    // The chain stops at the first function not found, so error_ keeps the reason for that one. A
    // function added to the table needs its own line here.
    loaded_ = Resolve(h, "curl_easy_init", f.easy_init, error_) &&
              Resolve(h, "curl_easy_cleanup", f.easy_cleanup, error_) &&
              Resolve(h, "curl_easy_setopt", f.easy_setopt, error_) &&
              Resolve(h, "curl_easy_getinfo", f.easy_getinfo, error_) &&
              Resolve(h, "curl_easy_perform", f.easy_perform, error_) &&
              Resolve(h, "curl_easy_strerror", f.easy_strerror, error_) &&
              Resolve(h, "curl_url", f.url, error_) &&
              Resolve(h, "curl_url_cleanup", f.url_cleanup, error_) &&
              Resolve(h, "curl_url_set", f.url_set, error_) &&
              Resolve(h, "curl_url_get", f.url_get, error_) &&
              Resolve(h, "curl_free", f.free, error_) &&
              Resolve(h, "curl_slist_append", f.slist_append, error_) &&
              Resolve(h, "curl_slist_free_all", f.slist_free_all, error_) &&
              Resolve(h, "curl_global_init", f.global_init, error_);
    // Drops the pointers stored before the failure: if curl_url is missing, six were already set.
    if (!loaded_) functions_ = CurlFunctions{};
}

// Call before any worker thread starts: curl_easy_init otherwise does the global set-up on first
// use, which not every libcurl makes thread-safe.
bool PrepareCurlForThreads() {
    const CurlLibrary library;
    // Loaded() is tested first because global_init is not set after a failed load.
    return library.Loaded() && library.Functions().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace quillet
