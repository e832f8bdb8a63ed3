// SPDX-License-Identifier: GPL-3.0-or-later
// The phonebook file loader on any file: the input is written to a real file and loaded; what
// loaded must save and load back to the same rows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"

namespace {

namespace fs = std::filesystem;

// One folder per fuzzing process, removed when it ends.
class Workspace {
public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "quillet-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    const std::string input = workspace.File("input.qlf");
    const std::string saved = workspace.File("saved.qlf");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }

    quillet::PhonebookGrid grid;
    grid.InitLayout();
    int logged = 0;
    try {
        quillet::LoadPhonebookFile(grid, input, [&](const std::string&) { ++logged; });
    } catch (const quillet::NulInPhonebookFile&) {
        // Refused whole, before anything was logged or changed.
        if (logged != 0) std::abort();
        return 0;
    }
    if (logged != 1) std::abort();

    // Loaded cells hold no line break and no NUL, and the name holds no ";", so they come back;
    // unless the saved Windows-1252 bytes show only the marks of UTF-8 read wrongly ("Ã©"),
    // which is what an editor's UTF-8 file looks like: the rule's one ambiguity, left out here.
    quillet::SavePhonebookFile(grid, saved, {});
    quillet::PhonebookGrid again;
    if (quillet::LoadPhonebookFile(again, saved, {}).fromUtf8) return 0;
    for (int row = 1; row <= quillet::PhonebookGrid::kEntries; ++row) {
        for (int col = 0; col < quillet::PhonebookGrid::kColCount; ++col) {
            if (grid.Cell(col, row) != again.Cell(col, row)) std::abort();
        }
    }
    return 0;
}
