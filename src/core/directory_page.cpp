// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/directory_page.hpp"

#include <array>
#include <optional>

#include "core/character_references.hpp"

namespace quillet {

namespace {

// An attribute text must end among this many characters after its start.
constexpr size_t kAttributeWindow = 100;
// Above any field a telephone has; keeps a long digit run from overflowing.
constexpr int kMaxLengthCap = 1000000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Where an attribute text stands: its start and length in the page, without its quotes.
struct TextSpan {
    size_t start = 0;
    size_t length = 0;
};

// The span of the attribute text that begins at page[at] (just after the "="), found without a
// length limit; nullopt when its end is not in the page.
std::optional<TextSpan> AttributeTextAt(std::string_view page, size_t at) {
    while (at < page.size() && IsBlank(page[at])) ++at;
    if (at >= page.size()) return std::nullopt;
    const char quote = page[at];
    if (quote == '"' || quote == '\'') {
        const size_t end = page.find(quote, at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return TextSpan{at + 1, end - at - 1};
    }
    size_t end = at;
    while (end < page.size() && !IsBlank(page[end]) && page[end] != '>') ++end;
    if (end >= page.size()) return std::nullopt;
    return TextSpan{at, end - at};
}

// The attribute's text after the first name + "=" in page, nullopt when that is absent.
std::optional<std::string> FindAttribute(std::string_view page, std::string_view name) {
    const auto at = page.find(std::string(name) + "=");
    if (at == std::string_view::npos) return std::nullopt;
    const auto span = AttributeTextAt(page, at + name.size() + 1);
    if (!span || span->length >= kAttributeWindow) return std::string();
    return std::string(page.substr(span->start, span->length));
}

// Where the attributes of the first "<input" element in text start (letter case ignored).
std::optional<size_t> FindInputTag(std::string_view text) {
    static constexpr std::string_view kTag = "<input";
    for (size_t at = 0; at + kTag.size() <= text.size(); ++at) {
        if (!SameText(text.substr(at, kTag.size()), kTag)) continue;
        const size_t after = at + kTag.size();
        if (after == text.size() || IsBlank(text[after]) || text[after] == '/' ||
            text[after] == '>') {
            return after;
        }
    }
    return std::nullopt;
}

// Entry n's part of the rest of the page: up to the next entry's marker, or all of it.
std::string_view EntryPart(std::string_view rest, int n) {
    if (n >= PhonebookGrid::kEntries) return rest;
    const auto next = rest.find(EntryMarker(n + 1));
    return next == std::string_view::npos ? rest : rest.substr(0, next);
}

}  // namespace

std::string InputFieldName(std::string_view part) {
    const auto tag = FindInputTag(part);
    if (!tag) return {};
    size_t i = *tag;
    while (i < part.size()) {
        while (i < part.size() && (IsBlank(part[i]) || part[i] == '/')) ++i;
        if (i >= part.size() || part[i] == '>') return {};
        const size_t nameStart = i;
        while (i < part.size() && !IsBlank(part[i]) && part[i] != '=' && part[i] != '>' &&
               part[i] != '/') {
            ++i;
        }
        const std::string_view attribute = part.substr(nameStart, i - nameStart);
        while (i < part.size() && IsBlank(part[i])) ++i;
        std::optional<TextSpan> text;
        if (i < part.size() && part[i] == '=') {
            text = AttributeTextAt(part, i + 1);
            if (!text) return {};
            i = text->start + text->length;
            if (part[text->start - 1] == '"' || part[text->start - 1] == '\'') ++i;
        }
        if (SameText(attribute, "name")) {
            if (!text || text->length >= kAttributeWindow) return {};
            return std::string(part.substr(text->start, text->length));
        }
    }
    return {};
}

bool PageIsSpa50x(std::string_view page) {
    static constexpr std::string_view kModel = "SPA50";
    static constexpr std::string_view kValue = "value=";
    size_t from = 0;
    while (from < page.size()) {
        const auto value = page.find(kValue, from);
        const std::string_view outside =
            page.substr(from, value == std::string_view::npos ? std::string_view::npos
                                                              : value + kValue.size() - from);
        if (outside.find(kModel) != std::string_view::npos) return true;
        if (value == std::string_view::npos) return false;
        const auto span = AttributeTextAt(page, value + kValue.size());
        // A value text that never ends runs to the end of the page.
        if (!span) return false;
        from = span->start + span->length;
    }
    return false;
}

std::string EntryMarker(int n) { return "<td>" + std::to_string(n) + ".<td>"; }

std::string ExtractAttribute(std::string_view page, std::string_view name) {
    if (auto text = FindAttribute(page, name)) return *std::move(text);
    // Absent: read from position len(name) + 2 up to the first double quote.
    const std::string window =
        Copy(page, static_cast<int>(name.size()) + 2, static_cast<int>(kAttributeWindow));
    const int quote = Pos("\"", window);
    return quote > 0 ? window.substr(0, static_cast<size_t>(quote - 1)) : std::string();
}

EntryValue SplitEntryValue(std::string_view value) {
    const int semicolon = Pos(";", value);
    if (semicolon == 0) return {};
    const int name = Pos("n=", value);
    const auto number = value.find(";p=");
    return {Copy(value, name + 2, semicolon - 3), number == std::string_view::npos
                                                      ? std::string()
                                                      : std::string(value.substr(number + 3))};
}

int ParseMaxLength(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxLengthCap) value = kMaxLengthCap;
    }
    return value;
}

bool ApplyDirectoryPage(std::string_view page, PhonebookGrid& grid, PhoneForm& form, bool namesOnly,
                        const LogSink& log) {
    form.isSpa50x = PageIsSpa50x(page);
    // The entries are gathered first and reach the grid only once all 100 were found, so a page
    // that ends early never leaves a mixture of new and old entries to be written back.
    std::array<EntryValue, PhonebookGrid::kEntries + 1> entries;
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
        const auto index = static_cast<size_t>(n);
        const std::string_view part = EntryPart(rest, n);
        form.fieldNames[index] = Copy(InputFieldName(part), 1, static_cast<int>(kFieldNameMax));
        const auto maxLength = FindAttribute(part, "maxlength");
        form.maxLengths[index] = maxLength ? ParseMaxLength(*maxLength) : 0;
        if (namesOnly) continue;
        std::string value = DecodeCharacterReferences(ExtractAttribute(rest, "value"));
        BlankControlChars(value);
        entries[index] = SplitEntryValue(value);
    }
    if (namesOnly) return true;
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        EntryValue& entry = entries[static_cast<size_t>(n)];
        grid.SetCell(PhonebookGrid::kEntryColumn, n, std::to_string(n));
        grid.SetCell(PhonebookGrid::kNameColumn, n, std::move(entry.name));
        grid.SetCell(PhonebookGrid::kNumberColumn, n, std::move(entry.number));
    }
    return true;
}

}  // namespace quillet
