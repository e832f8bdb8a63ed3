// The directory page reader on any page: full and names-only reads, then the checks every read
// must pass whatever the page holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/directory_page.hpp"
#include "core/phonebook_grid.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    for (const bool namesOnly : {false, true}) {
        quillet::PhonebookGrid grid;
        grid.InitLayout();
        quillet::FieldNameArray names;
        bool spa50x = false;
        int lines = 0;
        const bool ok = quillet::ApplyDirectoryPage(page, grid, spa50x, names, namesOnly,
                                                    [&](const std::string&) { ++lines; });
        // A complete read logs nothing; a stopped one logs exactly its "Cannot read" line.
        if (lines != (ok ? 0 : 1)) std::abort();
        if (spa50x != (page.find("SPA50") != std::string_view::npos)) std::abort();
        for (const auto& name : names) {
            if (name.size() > quillet::kFieldNameMax) std::abort();
        }
    }
    // The attribute reader never returns more than 99 characters, and never a quote.
    for (const char* attribute : {"name", "value", ""}) {
        const std::string text = quillet::ExtractAttribute(page, attribute);
        if (text.size() > 99 || text.find('"') != std::string::npos) std::abort();
    }
    const quillet::EntryValue entry = quillet::SplitEntryValue(page);
    if (entry.name.size() > size || entry.number.size() > size) std::abort();
    return 0;
}
