// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "core/process_hardening.hpp"

namespace quillet {

// Windows has no core dump limit for a process to lower: nothing to do.
void HardenProcessHoldingSecrets() {}

// Every later LoadLibrary, and the loading of a library's own dependencies, searches the
// program's folder (where its DLLs are installed) and System32 only: a DLL of a known name put in
// the current folder, beside a file the user opens, is never taken.
void RestrictLibrarySearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace quillet
