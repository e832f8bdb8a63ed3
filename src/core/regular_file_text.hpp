// SPDX-License-Identifier: GPL-3.0-or-later
// The error texts of the whole-file reads and writes, shared by each platform's implementation
// (regular_file_posix.cpp, regular_file_windows.cpp); regular_file_text.cpp also holds the
// whole-file read over the platform's ReadRegularFileChunks.
#pragma once

#include <cstddef>
#include <string>

#include "core/regular_file.hpp"

namespace quillet::file_text {

inline constexpr char kWriteError[] = "Stream write error";
inline constexpr char kReadError[] = "Stream read error";
inline constexpr char kNotRegular[] = "Not a regular file";
inline constexpr char kIsDirectory[] = "Is a directory";

// "File too large (over 16 MiB)": whole mebibytes, else the count of bytes.
std::string TooLarge(std::size_t maxBytes);

// "Cannot create file "<fullPath>". <cause>" and "Cannot open file "<fullPath>". <cause>".
FileError CreateError(const std::string& fullPath, const std::string& cause);
FileError OpenError(const std::string& fullPath, const std::string& cause);

}  // namespace quillet::file_text
