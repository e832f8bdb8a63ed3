// SPDX-License-Identifier: GPL-3.0-or-later
// The phonebook file (.qlf): one line per grid row 1..100, "number;name;number" in the
// program's single-byte code page, each line ended by CR LF.
#pragma once

#include <cstddef>
#include <string>

#include "core/phonebook_charset.hpp"
#include "core/phonebook_file_counts.hpp"
#include "core/phonebook_grid.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet {

// One line of the file, without its line end: cell 0, ";", cell 1, ";", cell 2.
std::string PhonebookLine(const PhonebookGrid& grid, int row);

// The bytes a save writes: the lines of rows 1..RowCount(), each ended by CR LF.
std::string PhonebookFileText(const PhonebookGrid& grid);

// Writes rows 1..RowCount(), returns how many lines and records it wrote, and gives log, when
// there is one, SavedLogLine with the file name as given.
// The text goes to a new file in the same folder, which is flushed to disk and then renamed over
// the target (through symbolic links), keeping the old file's permissions; on any failure the
// old file stays as it was, nothing is logged and FileError is raised:
// "Cannot create file "<path>". <cause>" or "Stream write error".
PhonebookFileCounts SavePhonebookFile(const PhonebookGrid& grid, const std::string& fileName,
                                      const LogSink& log = {});

// A file whose text holds a NUL byte: a binary file, or UTF-16 without a byte-order mark. Read as
// text it would end there and give a shorter directory, so it is not loaded at all. what():
// "Cannot load "<path>": it holds a NUL byte (line <line>), which no phonebook file holds;
// nothing was loaded".
class NulInPhonebookFile : public FileError {
public:
    NulInPhonebookFile(const std::string& fileName, std::size_t line);
    const std::string& file() const { return file_; }
    std::size_t line() const { return line_; }

private:
    std::string file_;
    std::size_t line_;
};

// Reads the whole file, closes it, then fills row i from line i (rows 1..100 at most; later lines
// are only counted), returns how many lines and records it read, and gives log, when there is
// one, LoadedLogLine with the file name as given. Lines end at CR LF, CR or LF. With
// PhonebookCharset::CodePage the bytes are kept as they are. Otherwise a file with a UTF-16
// byte-order mark is UTF-16, one with a UTF-8 mark UTF-8 (a byte that is not becomes "?"), one
// without a mark UTF-8 where IsUtf8OfNames, else Windows-1252 kept as it is; a UTF-8 or UTF-16
// file has its mark dropped and each field put into the code page as an import does, and the
// counts say so. A NUL byte raises NulInPhonebookFile. On failure the grid is unchanged,
// nothing is logged and FileError is raised: "Cannot open file "<path>". <cause>".
PhonebookFileCounts LoadPhonebookFile(PhonebookGrid& grid, const std::string& fileName,
                                      const LogSink& log = {},
                                      PhonebookCharset charset = PhonebookCharset::Guess);

// What LoadPhonebookFile does with the file's bytes once read (fileName only names the file in
// NulInPhonebookFile); logs nothing.
PhonebookFileCounts ReadPhonebookText(PhonebookGrid& grid, std::string bytes,
                                      const std::string& fileName,
                                      PhonebookCharset charset = PhonebookCharset::Guess);

}  // namespace quillet
