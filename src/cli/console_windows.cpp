// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output and standard error on Windows: a console when the handle behind it is one (a
// file, a pipe or NUL is not, although the C runtime's _isatty calls every character device a
// terminal). Text reaches a console as UTF-16 through WriteConsoleW, so it shows every character
// in cmd.exe and PowerShell whatever the console's code page (850 in a Western cmd.exe);
// written as bytes, it would be read in that code page.
#include <windows.h>

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "cli/console.hpp"
#include "core/win32_text.hpp"

namespace quillet::cli {
namespace {

HANDLE ConsoleBehind(DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// The length of text without a UTF-8 sequence cut off at its end (kept for the next write).
std::size_t CompleteUtf8(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(text[n - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

// A stream buffer that writes UTF-8 text to a console as UTF-16.
class WideConsoleBuffer : public std::streambuf {
public:
    explicit WideConsoleBuffer(HANDLE console) : console_(console) {
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    ~WideConsoleBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (Flush() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush(); }

private:
    int Flush() {
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        const std::size_t complete = CompleteUtf8(pending);
        const std::wstring wide = win32::WideFromUtf8(pending.substr(0, complete));
        int status = 0;
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const auto want = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(console_, wide.data() + done, want, &written, nullptr) ||
                written == 0) {
                status = -1;
                break;
            }
            done += written;
        }
        // At most three bytes of an unfinished character stay for the next write.
        const std::size_t rest = pending.size() - complete;
        std::copy(pending.end() - static_cast<std::ptrdiff_t>(rest), pending.end(), buffer_);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(rest));
        return status;
    }

    HANDLE console_;
    char buffer_[4096];
};

// Puts a WideConsoleBuffer under stream while it lives when the handle is a console.
class ConsoleStream {
public:
    ConsoleStream(std::ostream& stream, DWORD standardHandle) : stream_(stream) {
        if (const HANDLE console = ConsoleBehind(standardHandle)) {
            stream_.flush();
            buffer_ = std::make_unique<WideConsoleBuffer>(console);
            saved_ = stream_.rdbuf(buffer_.get());
        }
    }
    ~ConsoleStream() {
        if (!buffer_) return;
        stream_.flush();
        stream_.rdbuf(saved_);
    }
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

private:
    std::ostream& stream_;
    std::unique_ptr<WideConsoleBuffer> buffer_;
    std::streambuf* saved_ = nullptr;
};

}  // namespace

struct ConsoleStreams::Buffers {
    ConsoleStream out{std::cout, STD_OUTPUT_HANDLE};
    ConsoleStream err{std::cerr, STD_ERROR_HANDLE};
};

ConsoleStreams::ConsoleStreams() : buffers_(std::make_unique<Buffers>()) {}
ConsoleStreams::~ConsoleStreams() = default;

ConsoleOutput StandardOutput() {
    if (ConsoleBehind(STD_OUTPUT_HANDLE) == nullptr) return {};
    return {true, "UTF-8"};
}

}  // namespace quillet::cli
