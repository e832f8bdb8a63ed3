// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes on Windows. Names are UTF-8 and reach the system as UTF-16, so
// every file name the user can type works; a save writes a new file beside the old one and
// swaps it in with ReplaceFileW (which keeps the old file's attributes and security), else
// MoveFileExW, so that a failure leaves the old file as it was, or at worst both contents under
// names of their own.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "core/file_calls_windows.hpp"
#include "core/regular_file.hpp"
#include "core/regular_file_text.hpp"
#include "core/win32_text.hpp"

namespace quillet {
namespace {

constexpr int kTempNameTries = 16;
constexpr std::size_t kTempStemMax = 64;
constexpr DWORD kReadChunk = 64 * 1024;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle Own(HANDLE h) { return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

// Removes a temporary file on every path except the one where it has been moved into place.
class TempFileGuard {
public:
    explicit TempFileGuard(std::wstring path) : path_(std::move(path)) {}
    ~TempFileGuard() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void Release() { path_.clear(); }

private:
    std::wstring path_;
};

// The name as an absolute path with "." and ".." resolved, for error texts.
std::string FullPath(const std::string& fileName) {
    const std::wstring wide = win32::WideFromUtf8(fileName);
    if (wide.empty()) return fileName;
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    }
    if (n == 0) return fileName;
    full.resize(n);
    return win32::Utf8FromWide(full);
}

std::string LastCause() { return win32::SystemMessage(GetLastError()); }

FileError CreateError(const std::string& fileName, const std::string& cause) {
    return file_text::CreateError(FullPath(fileName), cause);
}

FileError OpenError(const std::string& fileName, const std::string& cause) {
    return file_text::OpenError(FullPath(fileName), cause);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteAll(HANDLE h, std::string_view data) {
    while (!data.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, data.data(), want, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L"";
    return path.substr(0, slash + 1);
}

// Creates a new, uniquely named file beside the target; null with GetLastError set on failure.
UniqueHandle CreateTempFile(const std::wstring& target, std::wstring& tempPath) {
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        wchar_t suffix[24];
        swprintf(suffix, 24, L".%08x%08x.tmp", random(), random());
        tempPath = FolderOf(target) + L".~" + name.substr(0, kTempStemMax) + suffix;
        UniqueHandle h = Own(CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (h || GetLastError() != ERROR_FILE_EXISTS || attempt + 1 == kTempNameTries) return h;
    }
}

// The folder refuses a new name or a rename there, while the file itself may still be writable.
bool FolderRefused(DWORD err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ||
           err == ERROR_UNABLE_TO_REMOVE_REPLACED || err == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
           err == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Swaps the written temporary file in for the target. ReplaceFileW moves the target to a backup
// name first: when a later step fails, the target may be gone (moved to the backup), so the new
// file is moved in plainly, else the backup is moved back. Returns 0 when the new file is in
// place, else the error of the failed swap with the target holding its old content; throws when
// not even that could be restored, leaving both contents in the folder under the names given.
DWORD Swap(FileCalls& calls, const std::string& fileName, const std::wstring& target, bool exists,
           const std::wstring& tempPath, TempFileGuard& guard) {
    const std::wstring backup = tempPath + L".old";
    if (exists && calls.Replace(target.c_str(), tempPath.c_str(), backup.c_str())) {
        guard.Release();
        DeleteFileW(backup.c_str());
        return 0;
    }
    const DWORD replaceError = exists ? GetLastError() : 0;
    if (calls.Move(tempPath.c_str(), target.c_str())) {
        guard.Release();
        DeleteFileW(backup.c_str());
        return 0;
    }
    const DWORD err = replaceError != 0 ? replaceError : GetLastError();
    if (exists && !Exists(target) &&
        !(Exists(backup) && calls.Move(backup.c_str(), target.c_str()))) {
        // The target's name is free and cannot be given back: the new content stays under the
        // temporary name, the old under the backup name, for the user to take.
        guard.Release();
        std::string where = " The new content is in \"" + win32::Utf8FromWide(tempPath) + "\"";
        if (Exists(backup)) where += ", the old in \"" + win32::Utf8FromWide(backup) + "\"";
        throw FileError(std::string(CreateError(fileName, win32::SystemMessage(err)).what()) +
                        where + ".");
    }
    DeleteFileW(backup.c_str());
    return err;
}

// Writes data to a new file beside the target and swaps it in. Returns 0 when done, or the error
// with which the folder refused the new file or the swap; the target then holds its old content.
// Other failures raise.
DWORD ReplaceBySwap(FileCalls& calls, const std::string& fileName, const std::wstring& target,
                    bool exists, std::string_view data) {
    std::wstring tempPath;
    UniqueHandle temp = CreateTempFile(target, tempPath);
    if (!temp) {
        const DWORD err = GetLastError();
        if (FolderRefused(err)) return err;
        throw CreateError(fileName, win32::SystemMessage(err));
    }
    TempFileGuard guard(tempPath);
    if (!WriteAll(temp.get(), data) || !FlushFileBuffers(temp.get()) ||
        !CloseHandle(temp.release())) {
        throw FileError(file_text::kWriteError);
    }
    const DWORD err = Swap(calls, fileName, target, exists, tempPath, guard);
    if (err == 0 || FolderRefused(err)) return err;
    throw FileError(file_text::kWriteError);
}

// Cuts the open file to nothing and writes data into it: the file's links and security stay.
void RewriteInPlace(UniqueHandle file, std::string_view data) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()) ||
        !WriteAll(file.get(), data) || !FlushFileBuffers(file.get()) ||
        !CloseHandle(file.release())) {
        throw FileError(file_text::kWriteError);
    }
}

}  // namespace

void ReadRegularFileChunks(const std::string& fileName, std::size_t maxBytes,
                           const std::function<void(std::string_view)>& chunk) {
    const std::wstring wide = win32::WideFromUtf8(fileName);
    if (IsFolder(wide)) throw OpenError(fileName, file_text::kIsDirectory);
    UniqueHandle file = Own(CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw OpenError(fileName, LastCause());
    // A pipe, a console or a device such as NUL or COM1 is not a file on disk.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        throw OpenError(fileName, file_text::kNotRegular);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) throw OpenError(fileName, LastCause());
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        throw OpenError(fileName, file_text::TooLarge(maxBytes));
    }

    // The size is only a hint (the file may grow meanwhile), so the read stops one byte past
    // the limit.
    std::size_t total = 0;
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        const auto want =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size(), maxBytes + 1 - total));
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data(), want, &got, nullptr)) {
            throw FileError(file_text::kReadError);
        }
        if (got == 0) break;
        total += got;
        if (total > maxBytes) throw OpenError(fileName, file_text::TooLarge(maxBytes));
        chunk({buffer.data(), got});
    }
}

bool WriteNewRegularFile(const std::string& fileName, std::string_view data) {
    const std::wstring target = win32::WideFromUtf8(fileName);
    std::wstring tempPath;
    UniqueHandle temp = CreateTempFile(target, tempPath);
    if (!temp) throw CreateError(fileName, LastCause());
    TempFileGuard guard(tempPath);
    if (!WriteAll(temp.get(), data) || !FlushFileBuffers(temp.get()) ||
        !CloseHandle(temp.release())) {
        throw FileError(file_text::kWriteError);
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        guard.Release();
        return true;
    }
    const DWORD err = GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return false;
    throw CreateError(fileName, win32::SystemMessage(err));
}

void WriteRegularFile(const std::string& fileName, std::string_view data) {
    FileCalls system;
    WriteRegularFile(fileName, data, system);
}

void WriteRegularFile(const std::string& fileName, std::string_view data, FileCalls& calls) {
    const std::wstring target = win32::WideFromUtf8(fileName);
    if (IsFolder(target)) throw CreateError(fileName, file_text::kIsDirectory);
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD missing = GetLastError();
        // A name that does not exist yet is created; a missing folder shows up when the
        // temporary file is made in it.
        if (missing != ERROR_FILE_NOT_FOUND) throw CreateError(fileName, LastCause());
        if (const DWORD err = ReplaceBySwap(calls, fileName, target, false, data); err != 0) {
            throw CreateError(fileName, win32::SystemMessage(err));
        }
        return;
    }

    // A read-only file is not replaced: Windows refuses to open it for writing, and so does
    // this check where the open alone would not tell (Wine run by root).
    if (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY) {
        throw CreateError(fileName, win32::SystemMessage(ERROR_ACCESS_DENIED));
    }
    // A file that cannot be opened for writing (locked) is not replaced; what it opened is
    // checked, not the name.
    UniqueHandle file = Own(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw CreateError(fileName, LastCause());
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw CreateError(fileName, file_text::kNotRegular);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool linked = GetFileInformationByHandle(file.get(), &info) && info.nNumberOfLinks > 1;

    // A swap would split a file with other hard links from them; a folder that refuses new
    // files or the swap cannot take one. Both still allow a plain rewrite of the file.
    if (!linked) {
        // The swap needs the file closed; it is opened again for a rewrite when refused.
        file.reset();
        if (ReplaceBySwap(calls, fileName, target, true, data) == 0) return;
        file = Own(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) throw CreateError(fileName, LastCause());
    }
    RewriteInPlace(std::move(file), data);
}

}  // namespace quillet
