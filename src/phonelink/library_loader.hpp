// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's dynamic loader, as CurlLibrary needs it: open libcurl by its platform name,
// look functions up, close. One implementation per platform (library_loader_posix.cpp,
// library_loader_windows.cpp).
#pragma once

#include <string>

namespace quillet::loader {

// The file name libcurl is opened by ("libcurl.so.4", "libcurl-4.dll").
const char* CurlLibraryName();

// Opens libcurl and keeps it loaded for the rest of the run once it has been opened; nullptr
// with the loader's reason in error when it cannot be opened.
void* OpenCurl(std::string& error);

// The address of the named function, or nullptr with the loader's reason in error.
void* FindFunction(void* library, const char* name, std::string& error);

void Close(void* library);

}  // namespace quillet::loader
