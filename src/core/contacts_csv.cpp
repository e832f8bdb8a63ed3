// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_csv.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/contacts_headers.hpp"
#include "core/contacts_text.hpp"
#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

constexpr std::string_view kGoogleSeparator = " ::: ";  // several values in one field

// Where each part of a contact stands in a row.
struct Columns {
    bool ownExport = false;
    std::optional<std::size_t> display, given, middle, family, organisation;
    // Small, as a header may hold a million number columns (a file has under 2^32 fields).
    struct Phone {
        static constexpr std::uint32_t kNone = UINT32_MAX;
        std::uint32_t value;
        std::uint32_t label = kNone;  // Google's "Phone 1 - Type" beside "Phone 1 - Value"
        // From the header when there is no label column: a NumberKind, or kNone for none.
        std::uint32_t kind = kNone;
        Phone(std::uint32_t column, std::optional<NumberKind> k)
            : value(column), kind(k ? static_cast<std::uint32_t>(*k) : kNone) {}
        std::optional<NumberKind> Kind() const {
            if (kind == kNone) return std::nullopt;
            return static_cast<NumberKind>(kind);
        }
    };
    std::vector<Phone> phones;  // the dialable ones, in column order
    // The header names a column of numbers (also one of fax numbers only).
    bool numberColumn = false;

    bool Known() const { return ownExport || numberColumn; }
};

std::uint32_t Column(std::size_t i) { return static_cast<std::uint32_t>(i); }

// "Phone 1 - Value" gives "Phone 1 - " (the prefix its label column shares).
std::optional<std::string> GooglePhonePrefix(const std::string& header, std::string_view suffix) {
    if (header.size() <= suffix.size() || !SameText(header.substr(0, 6), "Phone ") ||
        !SameText(std::string_view(header).substr(header.size() - suffix.size()), suffix)) {
        return std::nullopt;
    }
    return AsciiUpper(header.substr(0, header.size() - suffix.size() + 3));
}

// Finds the columns from the header's fields, given one at a time in column order; only the
// fields that name a column are kept.
class ColumnFinder {
public:
    void Add(std::size_t i, const std::string& rawHeader) {
        const std::string h = Trim(rawHeader);
        if (i < 2) first_[i] = h;
        if (const std::optional<NamePart> part = NamePartOfHeader(h)) {
            NameColumn(*part) = i;
        } else if (auto prefix = GooglePhonePrefix(h, " - Value")) {
            googlePrefixes_.emplace_back(c_.phones.size(), std::move(*prefix));
            c_.phones.emplace_back(Column(i), NumberKind::Other);
            c_.numberColumn = true;
        } else if (const HeaderMeaning meaning = NumberHeaderMeaning(h);
                   meaning != HeaderMeaning::Other) {
            c_.numberColumn = true;
            if (meaning == HeaderMeaning::Number) {
                c_.phones.emplace_back(Column(i), KindFromWords(LabelWords(h)));
            }
        }
        // A label column may stand before or after its value column; the last one counts.
        for (std::string_view suffix : {" - Type", " - Label"}) {
            if (auto prefix = GooglePhonePrefix(h, suffix)) labels_[std::move(*prefix)] = Column(i);
        }
    }

    Columns Finish() {
        if (SameText(first_[0], "Naam") && SameText(first_[1], "Nummer")) {
            Columns own;
            own.ownExport = true;
            return own;
        }
        for (const auto& [phone, prefix] : googlePrefixes_) {
            if (const auto label = labels_.find(prefix); label != labels_.end()) {
                c_.phones[phone].label = label->second;
            }
        }
        return std::move(c_);
    }

private:
    std::optional<std::size_t>& NameColumn(NamePart part) {
        switch (part) {
            case NamePart::Display:
                return c_.display;
            case NamePart::Given:
                return c_.given;
            case NamePart::Middle:
                return c_.middle;
            case NamePart::Family:
                return c_.family;
            case NamePart::Organisation:
                break;
        }
        return c_.organisation;
    }

    Columns c_;
    std::string first_[2];
    std::vector<std::pair<std::size_t, std::string>> googlePrefixes_;  // phone, upper prefix
    std::unordered_map<std::string, std::uint32_t> labels_;            // upper prefix -> column
};

// The fields of one row that the columns use and that hold text; the others are never stored,
// so a row of millions of empty fields costs no memory.
class RowFields {
public:
    explicit RowFields(const Columns& c) {
        if (c.ownExport) {
            used_ = {0, 1};
        } else {
            for (const auto& col : {c.display, c.given, c.middle, c.family, c.organisation}) {
                if (col) used_.push_back(Column(*col));
            }
            for (const Columns::Phone& phone : c.phones) {
                used_.push_back(phone.value);
                if (phone.label != Columns::Phone::kNone) used_.push_back(phone.label);
            }
        }
        std::sort(used_.begin(), used_.end());
        used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
    }

    void Add(std::size_t i, std::string&& text) {
        count_ = i + 1;
        if (text.empty()) return;
        blank_ = false;
        while (next_ < used_.size() && used_[next_] < i) ++next_;
        if (next_ < used_.size() && used_[next_] == i) {
            fields_.push_back({Column(i), Column(text_.size()), Column(text.size())});
            text_ += text;
        }
    }

    // The text of column col in this row ("" when the row is shorter or col is unknown).
    template <class Col>
    std::string_view Field(std::optional<Col> col) const {
        if (!col || *col >= count_) return {};
        const auto at =
            std::lower_bound(fields_.begin(), fields_.end(), *col,
                             [](const Stored& f, std::size_t c) { return f.column < c; });
        if (at == fields_.end() || at->column != *col) return {};
        return std::string_view(text_).substr(at->start, at->length);
    }
    std::string_view Field(std::size_t col) const { return Field(std::optional(col)); }
    std::size_t Count() const { return count_; }
    bool Blank() const { return blank_; }

    void Clear() {
        fields_.clear();
        text_.clear();
        next_ = 0;
        count_ = 0;
        blank_ = true;
    }

private:
    // A field's place in text_: the fields of a row are kept in one string, as a row may hold
    // a million short ones (the text of a file is far below 4 GiB).
    struct Stored {
        std::uint32_t column;
        std::uint32_t start;
        std::uint32_t length;
    };
    std::vector<std::uint32_t> used_;  // column numbers, ascending
    std::vector<Stored> fields_;       // ascending by column
    std::string text_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    bool blank_ = true;
};

// Numbers a contact hands over at most in one part (Contact::continuesInNext).
constexpr std::size_t kNumbersPerPart = 256;

// The contact of a row, given to sink: a row with very many numbers in parts.
void SendRowContact(const Columns& c, const RowFields& row, const ContactSink& sink) {
    if (c.ownExport) {
        sink({std::string(row.Field(0)), {{std::string(row.Field(1)), NumberKind::Other}}, true});
        return;
    }
    Contact contact;
    contact.name = ContactName(std::string(row.Field(c.display)),
                               {std::string(row.Field(c.given)), std::string(row.Field(c.middle)),
                                std::string(row.Field(c.family))},
                               std::string(row.Field(c.organisation)));
    // Only the phone columns the row reaches: a short row costs no more than its own length.
    for (const Columns::Phone& phone : c.phones) {
        if (phone.value >= row.Count()) break;
        std::optional<NumberKind> kind = phone.Kind();
        if (phone.label != Columns::Phone::kNone) {
            kind = KindFromWords(LabelWords(row.Field(phone.label)));
        }
        if (!kind) continue;
        std::string_view rest = row.Field(phone.value);
        while (!rest.empty()) {
            const auto sep = rest.find(kGoogleSeparator);
            std::string number = Trim(rest.substr(0, sep));
            rest = sep == std::string_view::npos ? "" : rest.substr(sep + kGoogleSeparator.size());
            if (number.empty()) continue;
            if (contact.numbers.size() == kNumbersPerPart) {
                contact.continuesInNext = true;
                sink(std::exchange(contact, Contact{}));
            }
            contact.numbers.push_back({std::move(number), *kind});
        }
    }
    sink(std::move(contact));
}

// Calls field(i, text) for each field of each record and record() at its end, by RFC 4180,
// until record() gives false.
template <class OnField, class OnRecord>
void ForEachCsvField(std::string_view text, char separator, OnField&& onField,
                     OnRecord&& onRecord) {
    std::string field;
    std::size_t index = 0;
    bool quoted = false;
    bool any = false;  // the record has begun
    auto endField = [&] {
        onField(index++, std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        index = 0;
        any = false;
        return onRecord();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            endField();
            any = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!endRecord()) return;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) endRecord();
}

// Excel's first line "sep=;" names the separator and is no header: the separator, with text
// moved past the line; nothing, text unchanged, for any other first line.
std::optional<char> TakeExcelSeparator(std::string_view& text) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string_view line = text.substr(0, end);
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        line = line.substr(1, line.size() - 2);
    }
    if (line.size() < 5 || !SameText(line.substr(0, 4), "sep=")) return std::nullopt;
    const std::size_t next =
        end + (text.substr(end, 2) == "\r\n" ? 2 : (end < text.size() ? 1 : 0));
    text.remove_prefix(next);
    return line[4];
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::vector<std::vector<std::string>> ParseCsv(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    ForEachCsvField(
        text, separator,
        [&](std::size_t, std::string&& field) { record.push_back(std::move(field)); },
        [&] {
            records.push_back(std::exchange(record, {}));
            return true;
        });
    return records;
}

char DetectSeparator(std::string_view text) {
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        comma += c == ',';
        semicolon += c == ';';
        tab += c == '\t';
    }
    if (semicolon > comma && semicolon >= tab) return ';';
    if (tab > comma && tab > semicolon) return '\t';
    return ',';
}

bool ReadContactsCsv(std::string_view fileBytes, const ContactSink& sink) {
    std::string_view text;
    const std::string decoded = DecodeFileText(fileBytes);
    text = decoded;
    const std::optional<char> named = TakeExcelSeparator(text);
    // The first record is the header.
    ColumnFinder finder;
    std::optional<Columns> columns;
    std::optional<RowFields> row;
    ForEachCsvField(
        text, named ? *named : DetectSeparator(text),
        [&](std::size_t i, std::string&& field) {
            if (row) {
                row->Add(i, std::move(field));
            } else {
                finder.Add(i, field);
            }
        },
        [&] {
            if (!row) {
                columns = finder.Finish();
                if (!columns->Known()) return false;
                row.emplace(*columns);
                return true;
            }
            if (!row->Blank()) SendRowContact(*columns, *row, sink);
            row->Clear();
            return true;
        });
    return !columns || columns->Known();
}

std::vector<Contact> ReadContactsCsv(std::string_view fileBytes) {
    std::vector<Contact> contacts;
    bool continued = false;
    ReadContactsCsv(fileBytes, [&](Contact&& c) {
        if (continued) {
            for (ContactNumber& n : c.numbers) contacts.back().numbers.push_back(std::move(n));
            contacts.back().continuesInNext = c.continuesInNext;
        } else {
            contacts.push_back(std::move(c));
        }
        continued = contacts.back().continuesInNext;
        contacts.back().continuesInNext = false;
    });
    return contacts;
}

std::string ContactsCsvText(const PhonebookGrid& grid, bool withBom) {
    std::string out = withBom ? "\xEF\xBB\xBF" : "";
    out += "\"Naam\",\"Nummer\"\r\n";
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const std::string& name = grid.Cell(PhonebookGrid::kNameColumn, row);
        const std::string& number = grid.Cell(PhonebookGrid::kNumberColumn, row);
        if (name.empty() && number.empty()) continue;
        out += Quoted(Cp1252ToUtf8(name)) + "," + Quoted(Cp1252ToUtf8(number)) + "\r\n";
    }
    return out;
}

}  // namespace quillet
