// The phonebook file (.qlf): one line per grid row 1..100, "number;name;number" in the
// program's single-byte code page, each line ended by CR LF.
#pragma once

#include <string>

#include "core/phonebook_grid.hpp"
#include "core/regular_file.hpp"
#include "core/text.hpp"

namespace quillet {

// One line of the file, without its line end: cell 0, ";", cell 1, ";", cell 2.
std::string PhonebookLine(const PhonebookGrid& grid, int row);

// Writes rows 1..RowCount() and logs "<n> regels, <records> records geschreven naar <fileName>".
// The text goes to a new file in the same folder, which is flushed to disk and then renamed over
// the target (through symbolic links), keeping the old file's permissions; on any failure the
// old file stays as it was, nothing is logged and FileError is raised:
// "Cannot create file "<path>". <cause>" or "Stream write error".
void SavePhonebookFile(const PhonebookGrid& grid, const std::string& fileName, const LogSink& log);

// Reads the whole file, closes it, then fills row i from line i (rows 1..100 at most; later lines
// are only counted) and logs "<n> regels, <records> records geladen uit <fileName>". Lines end at
// CR LF, CR or LF; a NUL ends the text; bytes are kept as they are. On failure the grid is
// unchanged, nothing is logged and FileError is raised: "Cannot open file "<path>". <cause>".
void LoadPhonebookFile(PhonebookGrid& grid, const std::string& fileName, const LogSink& log);

}  // namespace quillet
