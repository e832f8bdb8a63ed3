// SPDX-License-Identifier: GPL-3.0-or-later
// The directories telephones held before each write, kept as phonebook files: one folder per
// telephone under the history folder, one file per version, named by its UTC time.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_folder.hpp"
#include "core/phonebook_grid.hpp"
#include "core/text.hpp"

namespace quillet {

inline constexpr int kDefaultHistoryKeep = 50;
// Changes how many versions are kept per telephone.
inline constexpr char kHistoryKeepVariable[] = "QUILLET_HISTORY_KEEP";

// UserDataFolder() + "/history"; empty when there is no data folder.
std::string HistoryRoot(const EnvironmentLookup& environment = ProcessEnvironment);

// The number of versions to keep from a setting's text: a decimal from 1 to 100000; anything
// else (nothing, empty, not a number) gives kDefaultHistoryKeep.
int HistoryKeepCount(const std::optional<std::string>& text);

// The folder name for a telephone: its NormalizedAddress (no scheme, "user:password@" or
// default port, the host in lower case); then every character a file system may refuse (":" on
// Windows, "/", "\", control characters, ...) becomes "_"; a name Windows keeps for a device
// ("con", "nul.x", ...) gets a "_" in front, an empty one or one ending in "." a "_" after.
std::string HistoryFolderName(std::string_view address);

// Whether path lies in the history folder root or below it (".." and symbolic links resolved as
// far as they exist); false when root is empty.
bool IsInHistory(const std::string& root, const std::string& path);

struct KeptVersion {
    int number = 0;  // 1: the newest
    // The sequence number in its file name: it names the version for good, while number
    // changes with every write. 0 for a file from before the numbers.
    long long sequence = 0;
    std::string file;  // full name of the phonebook file
    std::string time;  // "2026-12-14 16:48:54 UTC"
    int entries = -1;  // entries in use; -1 when the file cannot be read
};

class PhoneHistory {
public:
    PhoneHistory(std::string root, int keep) : root_(std::move(root)), keep_(keep) {}

    // The telephone's folder (it need not exist).
    std::string Folder(std::string_view address) const;

    // The versions kept for the telephone, newest first; none when its folder does not exist.
    std::vector<KeptVersion> List(std::string_view address) const;

    // Keeps held as the telephone's newest version unless the newest kept one is identical,
    // then removes the oldest beyond the number to keep. Returns the file holding held. Throws
    // FileError when the folder or the file cannot be made: then nothing was kept.
    std::string Keep(
        std::string_view address, const PhonebookGrid& held,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

    // Reads version number (1: the newest) into grid. Throws FileError when there is no such
    // version or it cannot be read.
    KeptVersion Load(std::string_view address, int number, PhonebookGrid& grid) const;

private:
    // File names of the telephone's versions, newest first.
    std::vector<std::string> Files(std::string_view address) const;

    std::string root_;
    int keep_;
};

}  // namespace quillet
