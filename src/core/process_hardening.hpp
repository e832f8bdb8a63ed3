// SPDX-License-Identifier: GPL-3.0-or-later
// What a program does to itself once it holds a password, so that the password does not leave
// the process in a file it never meant to write. One file per platform implements it.
#pragma once

namespace quillet {

// Switches core dumps off for the rest of the process's life (the soft and the hard limit): a
// dump would hold the password in the clear. Where the system has it, the process is also made
// non-dumpable, so that no other process of the user can read its memory. Calling it again does
// no harm.
void HardenProcessHoldingSecrets();

// Lets the dynamic loader take libraries from the program's own folder and the system's only,
// never from the current folder or PATH (on Windows, where these are searched by default; on
// POSIX systems the loader never searches the current folder: nothing to do). Called at start.
void RestrictLibrarySearch();

}  // namespace quillet
