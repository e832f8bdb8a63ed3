#include "core/directory_page.hpp"

namespace quillet {

namespace {
constexpr int kAttributeWindow = 100;
}  // namespace

bool PageIsSpa50x(std::string_view page) { return Pos("SPA50", page) > 0; }

std::string EntryMarker(int n) { return "<td>" + std::to_string(n) + ".<td>"; }

std::string ExtractAttribute(std::string_view page, std::string_view name) {
    const int at = Pos(std::string(name) + "=", page);
    const std::string window = Copy(page, at + static_cast<int>(name.size()) + 2, kAttributeWindow);
    const int quote = Pos("\"", window);
    return quote > 0 ? window.substr(0, static_cast<size_t>(quote - 1)) : std::string();
}

EntryValue SplitEntryValue(std::string_view value) {
    const int semicolon = Pos(";", value);
    if (semicolon == 0) return {};
    const int name = Pos("n=", value);
    const int number = Pos("p=", value);
    return {Copy(value, name + 2, semicolon - 3),
            Copy(value, number + 2, static_cast<int>(value.size()))};
}

bool ApplyDirectoryPage(std::string_view page, PhonebookGrid& grid, bool& isSpa50x,
                        FieldNameArray& fieldNames, bool namesOnly, const LogSink& log) {
    isSpa50x = PageIsSpa50x(page);
    // The rest of the page after the first character of the last marker found; every search
    // starts at its front, so entry N's marker must follow entry N - 1's.
    std::string_view rest = page;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        const int at = Pos(EntryMarker(n), rest);
        if (at == 0) {
            if (log) log("Cannot read " + std::to_string(n));
            return false;
        }
        rest.remove_prefix(static_cast<size_t>(at));
        const std::string fieldName = ExtractAttribute(rest, "name");
        const std::string value = ExtractAttribute(rest, "value");
        fieldNames[static_cast<size_t>(n)] = Copy(fieldName, 1, static_cast<int>(kFieldNameMax));
        if (namesOnly) continue;
        const EntryValue entry = SplitEntryValue(value);
        grid.SetCell(PhonebookGrid::kEntryColumn, n, std::to_string(n));
        grid.SetCell(PhonebookGrid::kNameColumn, n, entry.name);
        grid.SetCell(PhonebookGrid::kNumberColumn, n, entry.number);
    }
    return true;
}

}  // namespace quillet
