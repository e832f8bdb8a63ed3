// SPDX-License-Identifier: GPL-3.0-or-later
// The phonebook file (.qlf): one line per grid row 1..100, "number;name;number" in the
// program's single-byte code page, each line ended by CR LF.
#pragma once

#include <string>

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

// Reads the whole file, closes it, then fills row i from line i (rows 1..100 at most; later lines
// are only counted), returns how many lines and records it read, and gives log, when there is
// one, LoadedLogLine with the file name as given. Lines end at
// CR LF, CR or LF; a NUL ends the text; bytes are kept as they are, unless they are valid UTF-8
// holding a multi-byte sequence (an editor's file): then a byte order mark is dropped, each field
// is put into the code page as an import does, and the counts say fromUtf8. On failure the grid
// is unchanged, nothing is logged and FileError is raised: "Cannot open file "<path>". <cause>".
PhonebookFileCounts LoadPhonebookFile(PhonebookGrid& grid, const std::string& fileName,
                                      const LogSink& log = {});

}  // namespace quillet
