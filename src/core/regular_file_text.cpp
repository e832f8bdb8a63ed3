// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/regular_file_text.hpp"

namespace quillet {

std::string ReadRegularFile(const std::string& fileName, std::size_t maxBytes) {
    std::string data;
    // Each piece points into a buffer that the next read overwrites, so it is copied here; an
    // error midway throws past the return, and the caller never gets half a file.
    ReadRegularFileChunks(fileName, maxBytes, [&data](std::string_view chunk) { data += chunk; });
    return data;
}

}  // namespace quillet

namespace quillet::file_text {

std::string TooLarge(std::size_t maxBytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // 1572864 (one and a half MiB) gives "1572864 bytes", while 0 divides evenly and gives "0
    // MiB".
    const std::string size = maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB"
                                                  : std::to_string(maxBytes) + " bytes";
    return "File too large (over " + size + ")";
}

FileError CreateError(const std::string& fullPath, const std::string& cause) {
    // The path is quoted as given, so callers make it absolute first.
    return FileError("Cannot create file \"" + fullPath + "\". " + cause);
}

FileError OpenError(const std::string& fullPath, const std::string& cause) {
    return FileError("Cannot open file \"" + fullPath + "\". " + cause);
}

}  // namespace quillet::file_text
