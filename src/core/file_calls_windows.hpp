// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls a save on Windows swaps its new file in with, behind one small interface, so
// that a test can make one of them fail as a busy or refusing folder would and see what the save
// leaves behind. (file_calls.hpp is the POSIX one.)
#pragma once

#include <windows.h>

namespace quillet {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    // ReplaceFileW keeping the old file as backup: whatever step fails, each content still has
    // a name (the backup's, the replacement's or the target's).
    virtual BOOL Replace(const wchar_t* target, const wchar_t* replacement, const wchar_t* backup) {
        return ReplaceFileW(target, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr);
    }
    virtual BOOL Move(const wchar_t* from, const wchar_t* to) {
        return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
};

}  // namespace quillet
