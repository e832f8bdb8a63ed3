// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library opened at run time rather than linked into the programs: a run that does
// not need it (no request, no address book, only Windows-1252 text) never loads it and the
// libraries it depends on. Once opened it stays loaded for the rest of the run, so a later
// SharedLibrary of the same name costs a reference count and a few look-ups.
// One file per platform: shared_library_posix.cpp (dlopen), shared_library_windows.cpp
// (LoadLibraryExW from the program's folder and System32 only).
#pragma once

#include <memory>
#include <string>

namespace quillet {

class SharedLibrary {
public:
    // Opens the library by its file name ("libcurl.so.4", "libcurl-4.dll").
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // The loader's reason for the first thing that failed (opening, or a function not found).
    const std::string& Error() const { return error_; }

    // Sets function to the named function of the library (or of a library it depends on);
    // false, with the reason in Error(), when it is not there.
    template <typename F>
    bool Resolve(const char* name, F& function) {
        void* symbol = Find(name);
        function = reinterpret_cast<F>(symbol);
        return symbol != nullptr;
    }

private:
    void* Find(const char* name);

    struct Close {
        void operator()(void* handle) const;
    };
    std::string fileName_;
    std::unique_ptr<void, Close> handle_;
    std::string error_;
};

}  // namespace quillet
