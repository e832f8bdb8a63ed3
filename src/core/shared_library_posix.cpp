// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include "core/shared_library.hpp"

namespace quillet {
namespace {

std::string LoaderError(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName) {
    // Lazy binding, as when linked: most of these libraries are built to bind at load time
    // anyway, and forcing it on the rest costs about 1 ms. RTLD_LOCAL keeps their symbols out
    // of the global scope; RTLD_NODELETE keeps them mapped with their global state.
    handle_.reset(dlopen(fileName, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE));
    if (!handle_) error_ = LoaderError(fileName_ + ": cannot be opened");
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    dlerror();  // clear an earlier, unrelated error
    void* symbol = dlsym(handle_.get(), name);
    if (!symbol && error_.empty()) error_ = LoaderError(fileName_ + ": " + name + " not found");
    return symbol;
}

void SharedLibrary::Close::operator()(void* handle) const { dlclose(handle); }

}  // namespace quillet
