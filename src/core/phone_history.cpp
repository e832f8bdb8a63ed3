// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phone_history.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/phone_address.hpp"
#include "core/phonebook_file.hpp"
#include "core/regular_file.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

constexpr int kMaxKeep = 100000;
constexpr std::string_view kSuffix = ".qlf";
// "2026-12-14T16-48-54.123Z": fixed width, so that names sort as their times do.
constexpr size_t kStampLength = 24;

// Names Windows gives to devices, whatever the extension after them.
constexpr std::array<std::string_view, 22> kDeviceNames = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

bool SafeInFileName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

std::string Stamp(system_clock::time_point now) {
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(now);
    const auto day = std::chrono::floor<std::chrono::days>(ms);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{ms - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d-%02d-%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()),
                  int(time.subseconds().count()));
    return text;
}

bool IsStampName(std::string_view name) {
    return name.size() == kStampLength + kSuffix.size() && name.ends_with(kSuffix) &&
           name[10] == 'T' && name[kStampLength - 1] == 'Z';
}

// "2026-12-14T16-48-54.123Z.qlf" -> "2026-12-14 16:48:54 UTC"
std::string ShownTime(std::string_view name) {
    std::string shown(name.substr(0, 19));
    shown[10] = ' ';
    shown[13] = ':';
    shown[16] = ':';
    return shown + " UTC";
}

bool SameDirectory(const PhonebookGrid& a, const PhonebookGrid& b) {
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        if (PhonebookLine(a, row) != PhonebookLine(b, row)) return false;
    }
    return true;
}

// A UTF-8 name as a path and back: a std::string would be taken in the ANSI code page on Windows
// (on POSIX systems both are the bytes as they are).
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

FileError FolderError(const std::string& folder, const std::error_code& error) {
    return FileError("Cannot create folder \"" + folder + "\". " + error.message());
}

}  // namespace

std::string HistoryRoot(const EnvironmentLookup& environment) {
    const std::string data = UserDataFolder(environment);
    return data.empty() ? data : TextOf(PathOf(data) / "history");
}

int HistoryKeepCount(const std::optional<std::string>& text) {
    int keep = 0;
    if (!text || text->empty()) return kDefaultHistoryKeep;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), keep);
    if (ec != std::errc() || end != text->data() + text->size() || keep < 1 || keep > kMaxKeep) {
        return kDefaultHistoryKeep;
    }
    return keep;
}

std::string HistoryFolderName(std::string_view address) {
    std::string name = NormalizedAddress(Trim(address));
    for (char& c : name) {
        if (!SafeInFileName(c)) c = '_';
    }
    const std::string_view stem = std::string_view(name).substr(0, name.find('.'));
    const bool device =
        std::find(kDeviceNames.begin(), kDeviceNames.end(), stem) != kDeviceNames.end();
    if (device) name.insert(0, "_");
    if (name.empty() || name.ends_with('.')) name += '_';
    return name;
}

int EntriesInUse(const PhonebookGrid& grid) {
    int entries = 0;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        if (!grid.Cell(PhonebookGrid::kNameColumn, row).empty()) ++entries;
    }
    return entries;
}

std::string PhoneHistory::Folder(std::string_view address) const {
    return TextOf(PathOf(root_) / PathOf(HistoryFolderName(address)));
}

std::vector<std::string> PhoneHistory::Files(std::string_view address) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(PathOf(Folder(address)), error)) {
        const std::string name = TextOf(entry.path().filename());
        if (IsStampName(name) && entry.is_regular_file(error)) names.push_back(name);
    }
    std::sort(names.rbegin(), names.rend());
    return names;
}

std::vector<KeptVersion> PhoneHistory::List(std::string_view address) const {
    std::vector<KeptVersion> versions;
    const fs::path folder = PathOf(Folder(address));
    for (const std::string& name : Files(address)) {
        KeptVersion version{static_cast<int>(versions.size()) + 1, TextOf(folder / PathOf(name)),
                            ShownTime(name), -1};
        PhonebookGrid grid;
        try {
            LoadPhonebookFile(grid, version.file);
            version.entries = EntriesInUse(grid);
        } catch (const FileError&) {
            // Listed all the same: the user sees which file it is.
        }
        versions.push_back(std::move(version));
    }
    return versions;
}

std::string PhoneHistory::Keep(std::string_view address, const PhonebookGrid& held,
                               system_clock::time_point now) const {
    if (root_.empty()) {
        throw FileError(std::string("No folder for the history: ") + kNoDataFolderReason);
    }
    const fs::path folder = PathOf(Folder(address));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FolderError(TextOf(folder), error);

    const std::vector<std::string> kept = Files(address);
    if (!kept.empty()) {
        PhonebookGrid newest;
        try {
            LoadPhonebookFile(newest, TextOf(folder / PathOf(kept.front())));
            if (SameDirectory(newest, held)) return TextOf(folder / PathOf(kept.front()));
        } catch (const FileError&) {
            // An unreadable newest version is no reason to keep nothing.
        }
    }
    // Two writes within one millisecond get consecutive times.
    fs::path file = folder / (Stamp(now) + std::string(kSuffix));
    while (fs::exists(file, error)) {
        now += std::chrono::milliseconds(1);
        file = folder / (Stamp(now) + std::string(kSuffix));
    }
    SavePhonebookFile(held, TextOf(file));

    const std::vector<std::string> all = Files(address);
    for (size_t i = static_cast<size_t>(keep_); i < all.size(); ++i) {
        fs::remove(folder / PathOf(all[i]),
                   error);  // a version left over is no failure of the write
    }
    return TextOf(file);
}

KeptVersion PhoneHistory::Load(std::string_view address, int number, PhonebookGrid& grid) const {
    const std::vector<std::string> names = Files(address);
    if (number < 1 || static_cast<size_t>(number) > names.size()) {
        throw FileError("No version " + std::to_string(number) + " kept for " +
                        WithoutUserInfo(address) + " (" + std::to_string(names.size()) + " kept)");
    }
    const std::string& name = names[static_cast<size_t>(number) - 1];
    KeptVersion version{number, TextOf(PathOf(Folder(address)) / PathOf(name)), ShownTime(name),
                        -1};
    LoadPhonebookFile(grid, version.file);
    version.entries = EntriesInUse(grid);
    return version;
}

}  // namespace quillet
