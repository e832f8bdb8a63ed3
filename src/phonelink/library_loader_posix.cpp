// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include "phonelink/library_loader.hpp"

namespace quillet::loader {
namespace {

std::string LoaderError(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

}  // namespace

const char* CurlLibraryName() { return "libcurl.so.4"; }

void* OpenCurl(std::string& error) {
    // Lazy binding, as when linked: libcurl and most of its libraries are built to bind at load
    // time anyway, and forcing it on the rest (Kerberos, nghttp2, ...) costs about 1 ms.
    // RTLD_LOCAL keeps curl's symbols out of the global scope; RTLD_NODELETE keeps it mapped.
    void* library = dlopen(CurlLibraryName(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) error = LoaderError(std::string(CurlLibraryName()) + ": cannot be opened");
    return library;
}

void* FindFunction(void* library, const char* name, std::string& error) {
    dlerror();  // clear an earlier, unrelated error
    void* symbol = dlsym(library, name);
    if (!symbol) error = LoaderError(std::string(CurlLibraryName()) + ": " + name + " not found");
    return symbol;
}

void Close(void* library) { dlclose(library); }

}  // namespace quillet::loader
