// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes of a small text file, on regular files only: a pipe, device, socket
// or folder is refused at once instead of blocking or streaming without end, and a read is bounded.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillet {

class FileCalls;  // core/file_calls.hpp

// A file that cannot be opened, created, read or written; what() is the text for the error box.
class FileError : public std::runtime_error {
    using runtime_error::runtime_error;
};

// The largest file a read accepts: a phonebook file is a few kilobytes.
inline constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

// The whole content of a regular file of at most maxBytes bytes, read before anything else
// happens; at most maxBytes + 1 bytes are ever read, whatever the file claims its size is.
// Errors: "Cannot open file "<path>". <cause>", the cause being the system's text, "Not a regular
// file", "Is a directory" or "File too large (over 16 MiB)"; "Stream read error" when a read fails.
std::string ReadRegularFile(const std::string& fileName, std::size_t maxBytes = kMaxReadBytes);
// The same checks and errors, with the content handed to chunk piece by piece as it is read, for
// a file too large to hold whole; a piece lives only for the call.
void ReadRegularFileChunks(const std::string& fileName, std::size_t maxBytes,
                           const std::function<void(std::string_view)>& chunk);

// Makes the file hold exactly data. Symbolic links are followed; the file they end at is replaced
// by a new file written in the same folder, flushed and renamed over it, so that a failure leaves
// the old file as it was; the new file keeps the old one's permissions and, where the process may
// set them, its owner and group. A file with other hard links, or one whose folder refuses the new
// file or the rename, is rewritten in place instead, as a plain save does.
// Errors: "Cannot create file "<path>". <cause>" (the system's text, "Not a regular file" or
// "Is a directory") before anything is written; "Stream write error" when writing fails.
void WriteRegularFile(const std::string& fileName, std::string_view data);
// The same through the given system calls (a test's, which may fail on purpose).
void WriteRegularFile(const std::string& fileName, std::string_view data, FileCalls& calls);

// Makes a new file holding exactly data, only where no file of that name exists (not even a
// symbolic link): false when one does, which is left as it was. The data is written to a new
// file beside it and then given the name in one step that fails when the name is taken, so the
// file appears whole or not at all, and of two callers at once only one gets the name.
// Errors: "Cannot create file "<path>". <cause>"; "Stream write error" when writing fails.
bool WriteNewRegularFile(const std::string& fileName, std::string_view data);

}  // namespace quillet
