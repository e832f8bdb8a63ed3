#include "core/file_bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace quillet {
namespace {

namespace fs = std::filesystem;

constexpr char kWriteError[] = "Stream write error";
constexpr char kReadError[] = "Stream read error";
constexpr int kMaxSymlinkHops = 40;
constexpr int kTempNameTries = 16;
constexpr std::size_t kTempStemMax = 64;

// Owns a file descriptor.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now and tells whether it succeeded: close() may report a deferred write error.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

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

FileError CreateError(const std::string& fileName, int err) {
    return FileError("Cannot create file \"" + FullPath(fileName) + "\". " + CauseText(err));
}

FileError OpenError(const std::string& fileName, int err) {
    return FileError("Cannot open file \"" + FullPath(fileName) + "\". " + CauseText(err));
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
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

// Creates a new, uniquely named file beside the target, with the default mode 0666 less umask.
// On failure the descriptor is invalid and err holds the cause.
UniqueFd CreateTempFile(const fs::path& target, std::string& tempPath, int& err) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = target.filename().string().substr(0, kTempStemMax);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", random(), random());
        tempPath = (folder / (".~" + stem + suffix)).string();
        UniqueFd fd(
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        err = fd.valid() ? 0 : errno;
        if (err != EEXIST || attempt + 1 == kTempNameTries) return fd;
    }
}

// A device or pipe cannot be replaced by rename: it is written in place.
void WriteInPlace(const fs::path& target, const std::string& fileName, const std::string& data) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) throw CreateError(fileName, errno);
    if (!WriteAll(fd.get(), data) || !fd.Close()) throw FileError(kWriteError);
}

// Replaces the target with a file holding data, so that a failure leaves the old file intact.
void ReplaceFile(const std::string& fileName, const std::string& data) {
    SaveTarget target;
    if (const int err = ResolveTarget(fileName, target); err != 0) {
        throw CreateError(fileName, err);
    }
    if (target.exists) {
        if (S_ISDIR(target.mode)) throw CreateError(fileName, EISDIR);
        if (!S_ISREG(target.mode)) {
            WriteInPlace(target.path, fileName, data);
            return;
        }
        // A file that could not be opened for writing (read-only, busy) is not replaced.
        UniqueFd probe(::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!probe.valid()) throw CreateError(fileName, errno);
    }

    std::string tempPath;
    int err = 0;
    UniqueFd fd = CreateTempFile(target.path, tempPath, err);
    if (!fd.valid()) throw CreateError(fileName, err);
    TempFileGuard guard(tempPath);

    // Keep the old file's permissions; a file system without modes refuses, which is harmless.
    if (target.exists) (void)::fchmod(fd.get(), target.mode & 07777);

    if (!WriteAll(fd.get(), data) || ::fsync(fd.get()) != 0 || !fd.Close() ||
        ::rename(tempPath.c_str(), target.path.c_str()) != 0) {
        throw FileError(kWriteError);
    }
    guard.Release();

    // Make the rename itself durable. The new file is already in place, so a folder that cannot
    // be synced (some file systems refuse) does not make the save fail.
    const fs::path folder =
        target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) (void)::fsync(dir.get());
}

// The whole content of a file, read before anything else happens.
std::string ReadWholeFile(const std::string& fileName) {
    UniqueFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) throw OpenError(fileName, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) throw OpenError(fileName, EISDIR);
    std::string data;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(kReadError);
        if (n == 0) break;
        data.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return data;
}

}  // namespace

std::string ReadFileBytes(const std::string& fileName) { return ReadWholeFile(fileName); }

void ReplaceFileBytes(const std::string& fileName, const std::string& data) {
    ReplaceFile(fileName, data);
}

}  // namespace quillet
