// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl opened at run time on the first request rather than linked into the program: a
// process that makes no request (the window at start, most of its life) never loads libcurl
// and the two dozen libraries it depends on.
#pragma once

#include <curl/curl.h>

#include <string>

#include "core/shared_library.hpp"

namespace quillet {

// The curl functions the HTTP engine calls, with the types of their declarations.
struct CurlFunctions {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
};

// Opens libcurl ("libcurl.so.4", on Windows "libcurl-4.dll") and resolves every function of
// CurlFunctions; closes it again when destroyed. Once loaded the library stays mapped for the
// rest of the run and every later CurlLibrary costs a reference count and a few look-ups.
// The function pointers are null unless Loaded() is true.
class CurlLibrary {
public:
    CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // True when the library opened and every function was found.
    bool Loaded() const { return loaded_; }
    // The dynamic loader's reason when Loaded() is false; empty otherwise.
    const std::string& Error() const { return library_.Error(); }
    const CurlFunctions& Functions() const { return functions_; }

private:
    SharedLibrary library_;
    CurlFunctions functions_;
    bool loaded_ = false;
};

// libcurl's one-time global set-up is not safe to run on several threads at once: a program
// that makes requests from several threads calls this once on one thread before they start.
// The library stays loaded, so the set-up holds for the rest of the run. False
// when libcurl cannot be loaded or set up; each request then reports that itself.
bool PrepareCurlForThreads();

}  // namespace quillet
