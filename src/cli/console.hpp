// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output as a person or a program receives it. A file or a pipe gets the bytes the
// program writes (the phonebook file's Windows-1252 for print), so that what it writes can be
// loaded again; a terminal gets names in the character set it shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quillet::cli {

struct ConsoleOutput {
    // A terminal (a console window) that a person reads, not a file or a pipe.
    bool terminal = false;
    // The character set the terminal shows, as ICU names it ("UTF-8", "ISO-8859-15",
    // "ANSI_X3.4-1968", "ibm-850"); empty when not a terminal.
    std::string charset;
};

// What this process's standard output is. One file per platform: console_posix.cpp, ...
ConsoleOutput StandardOutput();

// For as long as it lives, std::cout and std::cerr show every character of the UTF-8 text written
// to them where they are a console: on Windows the text reaches the console as UTF-16
// (WriteConsoleW), whatever its code page, so that standard error and printed paths read as
// standard output does; there StandardOutput() then names UTF-8. A file or a pipe keeps the bytes
// written; on POSIX systems nothing changes (the terminal takes the bytes).
class ConsoleStreams {
public:
    ConsoleStreams();
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};

// Turns text for standard output into the form it needs there.
class ConsoleText {
public:
    ConsoleText() = default;  // a file or a pipe: every text passes unchanged
    explicit ConsoleText(ConsoleOutput output);

    // Windows-1252 text: to a terminal in its character set, else the bytes as they are.
    std::string FromCp1252(std::string_view bytes) const;
    // UTF-8 text: to a terminal in its character set, else the bytes as they are.
    std::string FromUtf8(std::string_view utf8) const;

private:
    // Set for a terminal whose set is not UTF-8 (and that ICU knows); empty otherwise.
    std::string charset_;
    bool terminal_ = false;
};

}  // namespace quillet::cli
