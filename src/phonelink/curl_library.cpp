// SPDX-License-Identifier: GPL-3.0-or-later
#include "phonelink/curl_library.hpp"

#include <dlfcn.h>

namespace quillet {

namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

std::string LoaderError(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

// Looks one function up by name; on failure leaves the loader's reason in error.
template <typename F>
bool Resolve(void* handle, const char* name, F& function, std::string& error) {
    dlerror();  // clear an earlier, unrelated error
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        error = LoaderError(std::string(kLibraryName) + ": " + name + " not found");
        return false;
    }
    function = reinterpret_cast<F>(symbol);
    return true;
}

}  // namespace

void CurlLibrary::Close::operator()(void* handle) const { dlclose(handle); }

CurlLibrary::CurlLibrary() {
    // Lazy binding, as when linked: libcurl and most of its libraries are built to bind at load
    // time anyway, and forcing it on the rest (Kerberos, nghttp2, ...) costs about 1 ms.
    // RTLD_LOCAL keeps curl's symbols out of the global scope; RTLD_NODELETE keeps it mapped.
    handle_.reset(dlopen(kLibraryName, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle_) {
        error_ = LoaderError(std::string(kLibraryName) + ": cannot be opened");
        return;
    }
    void* h = handle_.get();
    CurlFunctions& f = functions_;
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
    if (!loaded_) functions_ = CurlFunctions{};
}

bool PrepareCurlForThreads() {
    const CurlLibrary library;
    return library.Loaded() && library.Functions().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace quillet
