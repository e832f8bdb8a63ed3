// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_csv.hpp"

#include <algorithm>
#include <optional>

#include "core/contacts_text.hpp"
#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

constexpr std::string_view kGoogleSeparator = " ::: ";  // several values in one field

bool IsWordIn(const std::vector<std::string>& words, std::initializer_list<std::string_view> set) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        return std::any_of(set.begin(), set.end(),
                           [&](std::string_view s) { return SameText(w, s); });
    });
}

bool HeaderIs(const std::string& header, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return SameText(header, n); });
}

// Where each part of a contact stands in a row.
struct Columns {
    bool ownExport = false;
    std::optional<std::size_t> display, given, middle, family, organisation;
    struct Phone {
        std::size_t value;
        std::optional<std::size_t> label;  // Google's "Phone 1 - Type" beside "Phone 1 - Value"
        std::optional<NumberKind> kind;    // from the header when there is no label column
    };
    std::vector<Phone> phones;

    bool Known() const {
        return ownExport || display || given || middle || family || organisation || !phones.empty();
    }
};

// "Phone 1 - Value" gives "Phone 1 - " (the prefix its label column shares).
std::optional<std::string> GooglePhonePrefix(const std::string& header) {
    constexpr std::string_view kValue = " - Value";
    if (header.size() <= kValue.size() || !SameText(header.substr(0, 6), "Phone ") ||
        !SameText(std::string_view(header).substr(header.size() - kValue.size()), kValue)) {
        return std::nullopt;
    }
    return header.substr(0, header.size() - kValue.size() + 3);
}

Columns FindColumns(const std::vector<std::string>& rawHeader) {
    std::vector<std::string> header;
    for (const std::string& h : rawHeader) header.push_back(Trim(h));
    Columns c;
    if (header.size() >= 2 && SameText(header[0], "Naam") && SameText(header[1], "Nummer")) {
        c.ownExport = true;
        return c;
    }
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& h = header[i];
        if (HeaderIs(h, {"Name", "Naam", "Display Name", "Full Name", "Weergavenaam"})) {
            c.display = i;
        } else if (HeaderIs(h, {"First Name", "Given Name", "Voornaam"})) {
            c.given = i;
        } else if (HeaderIs(
                       h, {"Middle Name", "Additional Name", "Middelste naam", "Tussenvoegsel"})) {
            c.middle = i;
        } else if (HeaderIs(h, {"Last Name", "Family Name", "Achternaam"})) {
            c.family = i;
        } else if (HeaderIs(h, {"Company", "Organization 1 - Name", "Organization Name",
                                "Organisation", "Bedrijf"})) {
            c.organisation = i;
        } else if (const auto prefix = GooglePhonePrefix(h)) {
            Columns::Phone phone{i, std::nullopt, NumberKind::Other};
            for (std::size_t j = 0; j < header.size(); ++j) {
                if (HeaderIs(header[j], {*prefix + "Type", *prefix + "Label"})) phone.label = j;
            }
            c.phones.push_back(phone);
        } else if (const std::vector<std::string> words = LabelWords(h);
                   IsWordIn(words, {"phone", "telephone", "telefoon", "number", "nummer", "mobile",
                                    "mobiel", "mobiele", "gsm", "fax", "pager"}) &&
                   !IsWordIn(words, {"type", "label", "id"})) {
            c.phones.push_back({i, std::nullopt, KindFromWords(words)});
        }
    }
    return c;
}

const std::string& Field(const std::vector<std::string>& row, std::optional<std::size_t> col) {
    static const std::string kEmpty;
    return col && *col < row.size() ? row[*col] : kEmpty;
}

void AddNumbers(const std::string& field, NumberKind kind, Contact& contact) {
    std::string_view rest = field;
    while (!rest.empty()) {
        const auto sep = rest.find(kGoogleSeparator);
        std::string number = Trim(rest.substr(0, sep));
        if (!number.empty()) contact.numbers.push_back({std::move(number), kind});
        rest = sep == std::string_view::npos ? "" : rest.substr(sep + kGoogleSeparator.size());
    }
}

Contact RowContact(const Columns& c, const std::vector<std::string>& row) {
    Contact contact;
    contact.name = ContactName(Field(row, c.display),
                               {Field(row, c.given), Field(row, c.middle), Field(row, c.family)},
                               Field(row, c.organisation));
    for (const Columns::Phone& phone : c.phones) {
        std::optional<NumberKind> kind = phone.kind;
        if (phone.label) kind = KindFromWords(LabelWords(Field(row, phone.label)));
        if (kind) AddNumbers(Field(row, phone.value), *kind, contact);
    }
    return contact;
}

bool IsBlankRow(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); });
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
    std::string field;
    bool quoted = false;
    bool any = false;  // the record has begun
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        records.push_back(std::move(record));
        record.clear();
        any = false;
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
            endRecord();
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.empty()) endRecord();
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

std::vector<Contact> ReadContactsCsv(std::string_view fileBytes) {
    const std::string text = DecodeFileText(fileBytes);
    const std::vector<std::vector<std::string>> rows = ParseCsv(text, DetectSeparator(text));
    std::vector<Contact> contacts;
    if (rows.empty()) return contacts;
    Columns columns = FindColumns(rows.front());
    std::size_t first = 1;
    if (!columns.Known()) {
        // No header: name, number from the first line on.
        columns.display = 0;
        columns.phones.push_back({1, std::nullopt, NumberKind::Other});
        first = 0;
    }
    for (std::size_t r = first; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        if (IsBlankRow(row)) continue;
        if (columns.ownExport) {
            Contact contact{row[0], {{row.size() > 1 ? row[1] : "", NumberKind::Other}}, true};
            contacts.push_back(std::move(contact));
        } else {
            contacts.push_back(RowContact(columns, row));
        }
    }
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
