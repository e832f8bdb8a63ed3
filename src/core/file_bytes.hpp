// Whole files in bytes, read at once and replaced safely, with the program's error texts.
#pragma once

#include <string>

#include "core/phonebook_file.hpp"

namespace quillet {

// The whole file; FileError "Cannot open file "<path>". <cause>" when it cannot be read.
std::string ReadFileBytes(const std::string& fileName);

// Writes data to a new file beside the target, flushes it and renames it over the target
// (through symbolic links, keeping the old file's permissions); a device or pipe is written in
// place. On failure the old file stays as it was and FileError is raised: "Cannot create file
// "<path>". <cause>" or "Stream write error".
void ReplaceFileBytes(const std::string& fileName, const std::string& data);

}  // namespace quillet
