// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "core/file_calls.hpp"
#include "core/regular_file.hpp"
#include "core/regular_file_text.hpp"
#include "core/unique_fd.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;

using file_text::kNotRegular;
using file_text::kReadError;
using file_text::kWriteError;
constexpr int kMaxSymlinkHops = 40;
constexpr int kTempNameTries = 16;
constexpr std::size_t kTempStemMax = 64;
constexpr std::size_t kReadChunk = 64 * 1024;

// Removes a temporary file on every path except the one where it has been renamed into place.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

    void Release() { path_.clear(); }

private:
    std::string path_;
};

// The system's description of an error, without trailing blanks, line breaks and full stops.
std::string CauseText(int err) {
    std::string text = std::error_code(err, std::generic_category()).message();
    while (!text.empty()) {
        const char c = text.back();
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '.') break;
        text.pop_back();
    }
    return text;
}

// The name as an absolute path with "." and ".." resolved, for error texts.
std::string FullPath(const std::string& fileName) {
    if (fileName.empty()) return fileName;
    std::error_code ec;
    const fs::path full = fs::absolute(fileName, ec);
    return ec ? fileName : full.lexically_normal().string();
}

FileError CreateError(const std::string& fileName, const std::string& cause) {
    return file_text::CreateError(FullPath(fileName), cause);
}

FileError OpenError(const std::string& fileName, const std::string& cause) {
    return file_text::OpenError(FullPath(fileName), cause);
}

bool WriteAll(FileCalls& calls, int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = calls.Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A socket, or a device without a driver, cannot be opened at all; the name then tells why.
bool IsSpecialFileThatCannotOpen(const std::string& fileName, int err) {
    struct stat st {};
    return (err == ENXIO || err == ENODEV) && ::stat(fileName.c_str(), &st) == 0 &&
           !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Where a plain open of the name would write: symbolic links are followed to their end.
struct SaveTarget {
    fs::path path;
    bool exists = false;
    mode_t mode = 0;  // file type and permission bits, when it exists
};

// Follows the name's symbolic links; returns 0 or the errno that stops the save.
int ResolveTarget(const std::string& fileName, SaveTarget& target) {
    fs::path p = fileName;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            // A name that does not exist yet is created; a missing folder shows up when the
            // temporary file is made in it.
            const int err = errno;
            if (err != ENOENT || p.filename().empty()) return err;
            target = {p, false, 0};
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = {p, true, st.st_mode};
            return 0;
        }
        if (hops == kMaxSymlinkHops) return ELOOP;
        std::error_code ec;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) return ec.value();
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Creates a new, uniquely named file beside the target with the given permissions (less umask):
// they hold from the start, so no one can open the file while it would allow more than the
// file it replaces. On failure the descriptor is invalid and err holds the cause.
UniqueFd CreateTempFile(FileCalls& calls, const fs::path& target, mode_t mode,
                        std::string& tempPath, int& err) {
    const std::string stem = target.filename().string().substr(0, kTempStemMax);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", random(), random());
        tempPath = (FolderOf(target) / (".~" + stem + suffix)).string();
        UniqueFd fd(
            calls.Open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        err = fd.valid() ? 0 : errno;
        if (err != EEXIST || attempt + 1 == kTempNameTries) return fd;
    }
}

// Gives the new file the old one's owner and group, or at least its group, where the process may;
// then its permissions (a change of owner clears the set-user-ID and set-group-ID bits).
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not allowed: the new file stays the process's own, which is no reason to fail.
    }
    // A file system without modes refuses, which is harmless.
    (void)::fchmod(fd, old.st_mode & 07777);
}

// The folder refuses a new name or a rename there, while the file itself may still be writable.
bool FolderRefused(int err) { return err == EACCES || err == EPERM; }

// Writes data to a new file beside the target and renames it over the target. Returns 0 when
// done, or the errno with which the folder refused the new file or the rename; the target is then
// untouched. Other failures raise.
int ReplaceByRename(FileCalls& calls, const std::string& fileName, const fs::path& target,
                    const struct stat* old, std::string_view data) {
    std::string tempPath;
    int err = 0;
    const mode_t mode = old != nullptr ? (old->st_mode & 0777) : 0666;
    UniqueFd fd = CreateTempFile(calls, target, mode, tempPath, err);
    if (!fd.valid()) {
        if (FolderRefused(err)) return err;
        throw CreateError(fileName, CauseText(err));
    }
    TempFileGuard guard(tempPath);
    if (old != nullptr) KeepOwnerAndMode(fd.get(), *old);

    if (!WriteAll(calls, fd.get(), data) || calls.Fsync(fd.get()) != 0 || !fd.Close()) {
        throw FileError(kWriteError);
    }
    if (calls.Rename(tempPath.c_str(), target.c_str()) != 0) {
        err = errno;
        if (FolderRefused(err)) return err;
        throw FileError(kWriteError);
    }
    guard.Release();

    // Make the rename itself durable. The new file is already in place, so a folder that cannot
    // be synced (some file systems refuse) does not make the save fail.
    UniqueFd dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) (void)::fsync(dir.get());
    return 0;
}

// Cuts the open file to nothing and writes data into it: the inode, its links and owner stay.
void RewriteInPlace(FileCalls& calls, UniqueFd& fd, std::string_view data) {
    if (calls.Ftruncate(fd.get(), 0) != 0 || !WriteAll(calls, fd.get(), data) ||
        calls.Fsync(fd.get()) != 0 || !fd.Close()) {
        throw FileError(kWriteError);
    }
}

}  // namespace

void ReadRegularFileChunks(const std::string& fileName, std::size_t maxBytes,
                           const std::function<void(std::string_view)>& chunk) {
    // O_NONBLOCK: opening a pipe without a writer, or a terminal, returns at once instead of
    // waiting; regular files ignore the flag when read.
    UniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        const int err = errno;
        if (IsSpecialFileThatCannotOpen(fileName, err)) throw OpenError(fileName, kNotRegular);
        throw OpenError(fileName, CauseText(err));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw OpenError(fileName, CauseText(errno));
    if (S_ISDIR(st.st_mode)) throw OpenError(fileName, CauseText(EISDIR));
    if (!S_ISREG(st.st_mode)) throw OpenError(fileName, kNotRegular);
    const std::string tooLarge = file_text::TooLarge(maxBytes);
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        throw OpenError(fileName, tooLarge);
    }

    // The size is only a hint: some files (under /proc, or one that grows meanwhile) hold more
    // than it says, so the read stops one byte past the limit.
    std::size_t total = 0;
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        const std::size_t want = std::min(buffer.size(), maxBytes + 1 - total);
        const ssize_t n = ::read(fd.get(), buffer.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(kReadError);
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
        if (total > maxBytes) throw OpenError(fileName, tooLarge);
        chunk({buffer.data(), static_cast<std::size_t>(n)});
    }
}

bool WriteNewRegularFile(const std::string& fileName, std::string_view data) {
    FileCalls calls;
    std::string tempPath;
    int err = 0;
    UniqueFd fd = CreateTempFile(calls, fileName, 0666, tempPath, err);
    if (!fd.valid()) throw CreateError(fileName, CauseText(err));
    TempFileGuard guard(tempPath);
    if (!WriteAll(calls, fd.get(), data) || calls.Fsync(fd.get()) != 0 || !fd.Close()) {
        throw FileError(kWriteError);
    }
    // A second name for the written file fails when the name is taken; the temporary one goes.
    if (::link(tempPath.c_str(), fileName.c_str()) == 0) return true;
    err = errno;
    if (err == EEXIST) return false;
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP)
        throw CreateError(fileName, CauseText(err));
    // A file system without hard links: the name is taken exclusively and written in place.
    UniqueFd file(
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!file.valid()) {
        if (errno == EEXIST) return false;
        throw CreateError(fileName, CauseText(errno));
    }
    TempFileGuard partial(fileName);
    if (!WriteAll(calls, file.get(), data) || calls.Fsync(file.get()) != 0 || !file.Close()) {
        throw FileError(kWriteError);
    }
    partial.Release();
    return true;
}

void WriteRegularFile(const std::string& fileName, std::string_view data) {
    FileCalls system;
    WriteRegularFile(fileName, data, system);
}

void WriteRegularFile(const std::string& fileName, std::string_view data, FileCalls& calls) {
    SaveTarget target;
    if (const int err = ResolveTarget(fileName, target); err != 0) {
        throw CreateError(fileName, CauseText(err));
    }
    if (!target.exists) {
        if (const int err = ReplaceByRename(calls, fileName, target.path, nullptr, data);
            err != 0) {
            throw CreateError(fileName, CauseText(err));
        }
        return;
    }
    if (S_ISDIR(target.mode)) throw CreateError(fileName, CauseText(EISDIR));
    if (!S_ISREG(target.mode)) throw CreateError(fileName, kNotRegular);

    // A file that cannot be opened for writing (read-only, busy) is not replaced. The open does
    // not wait (a pipe swapped in meanwhile) and what it opened is checked, not the name.
    UniqueFd file(calls.Open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0));
    if (!file.valid()) throw CreateError(fileName, CauseText(errno));
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) throw CreateError(fileName, CauseText(errno));
    if (!S_ISREG(st.st_mode)) throw CreateError(fileName, kNotRegular);

    // A rename would split a file with other hard links from them; a folder that refuses new
    // files or renames cannot take one. Both still allow a plain rewrite of the file.
    if (st.st_nlink > 1 || ReplaceByRename(calls, fileName, target.path, &st, data) != 0) {
        RewriteInPlace(calls, file, data);
    }
}

}  // namespace quillet
