// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/curl_library.hpp"

namespace quillet {

// QUILLET_CURL_LIBRARY: libcurl's file name on the platform built for (CMakeLists.txt).
CurlLibrary::CurlLibrary() : library_(QUILLET_CURL_LIBRARY) {
    SharedLibrary& l = library_;
    CurlFunctions& f = functions_;
    // The chain stops at the first name that is not found, so loaded_ becomes true only when each
    // pointer listed here is set. A function added to CurlFunctions needs its look-up in this
    // chain too, or its pointer stays null while Loaded() says true.
    loaded_ = l.Loaded() && l.Resolve("curl_easy_init", f.easy_init) &&
              l.Resolve("curl_easy_cleanup", f.easy_cleanup) &&
              l.Resolve("curl_easy_setopt", f.easy_setopt) &&
              l.Resolve("curl_easy_getinfo", f.easy_getinfo) &&
              l.Resolve("curl_easy_perform", f.easy_perform) &&
              l.Resolve("curl_easy_strerror", f.easy_strerror) && l.Resolve("curl_url", f.url) &&
              l.Resolve("curl_url_cleanup", f.url_cleanup) &&
              l.Resolve("curl_url_set", f.url_set) && l.Resolve("curl_url_get", f.url_get) &&
              l.Resolve("curl_free", f.free) && l.Resolve("curl_slist_append", f.slist_append) &&
              l.Resolve("curl_slist_free_all", f.slist_free_all) &&
              l.Resolve("curl_global_init", f.global_init) &&
              l.Resolve("curl_multi_init", f.multi_init) &&
              l.Resolve("curl_multi_cleanup", f.multi_cleanup) &&
              l.Resolve("curl_multi_add_handle", f.multi_add_handle) &&
              l.Resolve("curl_multi_remove_handle", f.multi_remove_handle) &&
              l.Resolve("curl_multi_perform", f.multi_perform) &&
              l.Resolve("curl_multi_poll", f.multi_poll) &&
              l.Resolve("curl_multi_info_read", f.multi_info_read);
    // A look-up that fails halfway leaves the pointers before it set. Resetting the whole table
    // keeps a partly filled one from reaching callers.
    if (!loaded_) functions_ = CurlFunctions{};
}

bool PrepareCurlForThreads() {
    const CurlLibrary library;
    // Loaded() is tested first because global_init is null when loading failed; the && keeps that
    // null pointer from being called.
    return library.Loaded() && library.Functions().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace quillet
