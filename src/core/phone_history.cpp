// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/phone_history.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <compare>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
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
// Sequence numbers are written with at least this many digits.
constexpr int kSequenceWidth = 6;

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

// A sequence number of any length, as its decimal digits without leading zeros ("0" for none):
// a foreign file with a number too long for an integer neither hides later versions nor makes
// the next number unreadable.
class SequenceNumber {
public:
    SequenceNumber() = default;
    // nullopt unless digits is one or more decimal digits.
    static std::optional<SequenceNumber> Read(std::string_view digits) {
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
            return std::nullopt;
        const size_t first = digits.find_first_not_of('0');
        SequenceNumber number;
        if (first != std::string_view::npos) number.digits_ = digits.substr(first);
        return number;
    }
    SequenceNumber Next() const {
        SequenceNumber next = *this;
        std::string& d = next.digits_;
        size_t i = d.size();
        while (i > 0 && d[i - 1] == '9') d[--i] = '0';
        if (i == 0) {
            d.insert(d.begin(), '1');
        } else {
            ++d[i - 1];
        }
        return next;
    }
    // At least kSequenceWidth digits: "000042".
    std::string Text() const {
        const std::string d = Digits();
        return std::string(d.size() < kSequenceWidth ? kSequenceWidth - d.size() : 0, '0') + d;
    }
    std::strong_ordering operator<=>(const SequenceNumber& other) const {
        if (digits_.size() != other.digits_.size()) return digits_.size() <=> other.digits_.size();
        return digits_ <=> other.digits_;
    }
    bool operator==(const SequenceNumber&) const = default;
    // The number as it is, without leading zeros; empty for none (a file from before the
    // numbers).
    std::string Digits() const { return digits_ == "0" ? std::string() : digits_; }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    std::string digits_ = "0";
};

// A kept version's file name: "000042_2026-12-14T16-48-54.123Z.qlf", the sequence number giving
// the order, the time for people. Files from before the numbers ("2026-12-14T16-48-54.123Z.qlf")
// count as number 0, older than every numbered one, and among themselves by their times.
struct VersionName {
    std::string name;
    SequenceNumber sequence;

    std::string_view StampName() const {
        return std::string_view(name).substr(name.size() - kStampLength - kSuffix.size());
    }
    // Newest first.
    bool operator<(const VersionName& other) const {
        if (sequence != other.sequence) return sequence > other.sequence;
        return StampName() > other.StampName();
    }
};

std::optional<VersionName> ReadVersionName(const std::string& name) {
    if (IsStampName(name)) return VersionName{name, {}};
    const size_t cut = name.find('_');
    if (cut == std::string::npos || !IsStampName(std::string_view(name).substr(cut + 1)))
        return std::nullopt;
    const auto sequence = SequenceNumber::Read(std::string_view(name).substr(0, cut));
    if (!sequence) return std::nullopt;
    return VersionName{name, *sequence};
}

std::string SequencedName(const SequenceNumber& sequence, system_clock::time_point now) {
    return sequence.Text() + "_" + Stamp(now) + std::string(kSuffix);
}

// "2026-12-14T16-48-54.123Z.qlf", after any sequence number -> "2026-12-14 16:48:54 UTC"
std::string ShownTime(std::string_view name) {
    name = name.substr(name.size() - kStampLength - kSuffix.size());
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

bool IsInHistory(const std::string& root, const std::string& path) {
    if (root.empty() || path.empty()) return false;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::absolute(root, error), error);
    if (error) return false;
    const fs::path file = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return false;
    // Folder by folder: "history2" is not inside "history".
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
        if (part->empty() && std::next(part) == folder.end()) break;  // a trailing separator
        if (f == file.end() || *f != *part) return false;
    }
    return true;
}

PhonebookCharset CharsetOfPhonebookFile(const std::string& root, const std::string& path) {
    return IsInHistory(root, path) ? PhonebookCharset::CodePage : PhonebookCharset::Guess;
}

std::string PhoneHistory::Folder(std::string_view address) const {
    return TextOf(PathOf(root_) / PathOf(HistoryFolderName(address)));
}

std::vector<std::string> PhoneHistory::Files(std::string_view address) const {
    std::vector<VersionName> versions;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(PathOf(Folder(address)), error)) {
        auto version = ReadVersionName(TextOf(entry.path().filename()));
        // A symbolic link is no version, whatever it points at: it is never listed, loaded,
        // counted or pruned.
        if (version && fs::is_regular_file(entry.symlink_status(error)))
            versions.push_back(std::move(*version));
    }
    std::sort(versions.begin(), versions.end());
    std::vector<std::string> names;
    for (VersionName& version : versions) names.push_back(std::move(version.name));
    return names;
}

std::vector<KeptVersion> PhoneHistory::List(std::string_view address) const {
    std::vector<KeptVersion> versions;
    const fs::path folder = PathOf(Folder(address));
    for (const std::string& name : Files(address)) {
        KeptVersion version{static_cast<int>(versions.size()) + 1,
                            ReadVersionName(name)->sequence.Digits(), TextOf(folder / PathOf(name)),
                            ShownTime(name), -1};
        PhonebookGrid grid;
        try {
            LoadPhonebookFile(grid, version.file, {}, PhonebookCharset::CodePage);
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
    // The versions hold the office's names and numbers: the folders are the user's alone.
    CreatePrivateFolders(TextOf(folder), error);
    if (error) throw FolderError(TextOf(folder), error);

    const std::vector<std::string> kept = Files(address);
    if (!kept.empty()) {
        PhonebookGrid newest;
        try {
            LoadPhonebookFile(newest, TextOf(folder / PathOf(kept.front())), {},
                              PhonebookCharset::CodePage);
            if (SameDirectory(newest, held)) return TextOf(folder / PathOf(kept.front()));
        } catch (const FileError&) {
            // An unreadable newest version is no reason to keep nothing.
        }
    }
    // The next number after the newest: the order holds whatever the clock says (it may have
    // stepped back, or the folder be shared by machines whose clocks differ). The name is taken
    // only when no file holds it, so that two writes at once (two programs, two windows) each
    // keep their own version: the later takes the number after.
    SequenceNumber sequence =
        kept.empty() ? SequenceNumber().Next() : ReadVersionName(kept.front())->sequence.Next();
    const std::string text = PhonebookFileText(held);
    fs::path file = folder / SequencedName(sequence, now);
    while (!WriteNewRegularFile(TextOf(file), text)) {
        sequence = sequence.Next();
        file = folder / SequencedName(sequence, now);
    }
    // Read-only: a save from the window or an editor does not replace a kept version by mistake.
    fs::permissions(file, fs::perms::owner_read,
                    fs::perm_options::replace | fs::perm_options::nofollow, error);

    const std::vector<std::string> all = Files(address);
    for (size_t i = static_cast<size_t>(keep_); i < all.size(); ++i) {
        const fs::path old = folder / PathOf(all[i]);
        if (old == file) continue;  // the copy just made is never the one to go
        // A version left over is no failure of the write. Windows deletes no read-only file.
        // Should the name have become a symbolic link meanwhile, the file it points at keeps its
        // mode, and only the link goes.
        fs::permissions(old, fs::perms::owner_write,
                        fs::perm_options::add | fs::perm_options::nofollow, error);
        fs::remove(old, error);
    }
    return TextOf(file);
}

KeptVersion PhoneHistory::Load(std::string_view address, int number, PhonebookGrid& grid) const {
    const std::vector<std::string> names = Files(address);
    if (number < 1 || static_cast<size_t>(number) > names.size()) {
        throw FileError("no version " + std::to_string(number) + " kept for " +
                        WithoutUserInfo(address) + " (" + std::to_string(names.size()) + " kept)");
    }
    const std::string& name = names[static_cast<size_t>(number) - 1];
    KeptVersion version{number, ReadVersionName(name)->sequence.Digits(),
                        TextOf(PathOf(Folder(address)) / PathOf(name)), ShownTime(name), -1};
    LoadPhonebookFile(grid, version.file, {}, PhonebookCharset::CodePage);
    version.entries = EntriesInUse(grid);
    return version;
}

}  // namespace quillet
