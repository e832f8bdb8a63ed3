// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/directory_page.hpp"

#include <array>
#include <optional>

#include "core/character_references.hpp"

namespace quillet {

namespace {

// A field name must end among this many characters after its start (the form cannot be posted
// under a longer one).
constexpr size_t kFieldNameWindow = 100;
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

// Where the text of the first "value" attribute at or after from begins (just after its "=",
// blanks after it not skipped), the name in any letter case and blanks before the "=".
std::optional<size_t> FindValueText(std::string_view page, size_t from) {
    static constexpr std::string_view kValue = "value";
    for (size_t at = from; at + kValue.size() <= page.size(); ++at) {
        if (!SameText(page.substr(at, kValue.size()), kValue)) continue;
        size_t i = at + kValue.size();
        while (i < page.size() && IsBlank(page[i])) ++i;
        if (i < page.size() && page[i] == '=') return i + 1;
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

std::optional<InputAttributes> ReadInputTag(std::string_view part) {
    const auto tag = FindInputTag(part);
    if (!tag) return std::nullopt;
    InputAttributes input;
    size_t i = *tag;
    for (;;) {
        while (i < part.size() && (IsBlank(part[i]) || part[i] == '/')) ++i;
        // A tag the page ends in cannot be read.
        if (i >= part.size()) return std::nullopt;
        if (part[i] == '>') return input;
        const size_t nameStart = i;
        while (i < part.size() && !IsBlank(part[i]) && part[i] != '=' && part[i] != '>' &&
               part[i] != '/') {
            ++i;
        }
        const std::string_view attribute = part.substr(nameStart, i - nameStart);
        while (i < part.size() && IsBlank(part[i])) ++i;
        // An attribute without "=" has the empty text.
        std::string text;
        if (i < part.size() && part[i] == '=') {
            const std::optional<TextSpan> span = AttributeTextAt(part, i + 1);
            if (!span) return std::nullopt;
            text = part.substr(span->start, span->length);
            i = span->start + span->length;
            if (part[span->start - 1] == '"' || part[span->start - 1] == '\'') ++i;
        }
        // The first of each counts, as in a browser.
        for (auto [known, slot] : {std::pair{"name", &input.name}, std::pair{"value", &input.value},
                                   std::pair{"maxlength", &input.maxLength}}) {
            if (SameText(attribute, known) && !*slot) *slot = text;
        }
    }
}

namespace {

// The input's field name; empty when it has none or one too long to post under.
std::string FieldNameOf(const InputAttributes& input) {
    if (!input.name || input.name->size() >= kFieldNameWindow) return {};
    return *input.name;
}

}  // namespace

std::string InputFieldName(std::string_view part) {
    const std::optional<InputAttributes> input = ReadInputTag(part);
    return input ? FieldNameOf(*input) : std::string();
}

bool PageIsSpa50x(std::string_view page) {
    static constexpr std::string_view kModel = "SPA50";
    size_t from = 0;
    while (from < page.size()) {
        const std::optional<size_t> value = FindValueText(page, from);
        const std::string_view outside =
            page.substr(from, value ? *value - from : std::string_view::npos);
        if (outside.find(kModel) != std::string_view::npos) return true;
        if (!value) return false;
        const auto span = AttributeTextAt(page, *value);
        // A value text that never ends runs to the end of the page.
        if (!span) return false;
        from = span->start + span->length;
    }
    return false;
}

std::string EntryMarker(int n) { return "<td>" + std::to_string(n) + ".<td>"; }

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
        // An entry whose input cannot be read is no empty entry: taken as one, a write would
        // find nothing to protect and post an empty directory over it.
        const std::optional<InputAttributes> input = ReadInputTag(part);
        if (!input || !input->value) {
            if (log) log("Cannot read " + std::to_string(n));
            return false;
        }
        form.fieldNames[index] = Copy(FieldNameOf(*input), 1, static_cast<int>(kFieldNameMax));
        form.maxLengths[index] = input->maxLength ? ParseMaxLength(*input->maxLength) : 0;
        if (namesOnly) continue;
        std::string value = DecodeCharacterReferences(*input->value);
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
