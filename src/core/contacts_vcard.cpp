// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_vcard.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/contacts_text.hpp"
#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

constexpr std::size_t kFoldOctets = 75;

struct Property {
    std::string name;   // upper case, without group
    std::string group;  // "ITEM1" of "item1.TEL", upper case
    std::vector<std::string> types;
    std::string charset;
    bool quotedPrintable = false;
    bool uri = false;
    std::string value;  // raw bytes after the ":"
};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool IsQuotedPrintableLine(std::string_view line) {
    constexpr std::string_view kEncoding = "QUOTED-PRINTABLE";
    const std::string_view head = line.substr(0, line.find(':'));
    for (std::size_t at = 0; at + kEncoding.size() <= head.size(); ++at) {
        if (StartsWithNoCase(head.substr(at), kEncoding)) return true;
    }
    return false;
}

// Physical lines joined into logical ones, one at a time: a line starting with a blank or tab
// continues the previous one, and so does the line after a quoted-printable soft break ("=" at
// the end). Whether a property is quoted-printable is read from its first line, where its
// parameters stand. Lines end at CR LF, CR or LF; a NUL ends the text.
class UnfoldedLines {
public:
    explicit UnfoldedLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool Next(std::string& line) {
        std::string_view physical;
        if (hasPending_) {
            physical = pending_;
            hasPending_ = false;
        } else if (!NextPhysical(physical)) {
            return false;
        }
        line.assign(physical);
        const bool quotedPrintable = IsQuotedPrintableLine(physical);
        bool softBreak = EndSoftBreak(quotedPrintable, line);
        while (NextPhysical(physical)) {
            if (softBreak) {
                line.append(physical);
            } else if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
                line.append(physical.substr(1));
            } else {
                pending_ = physical;
                hasPending_ = true;
                break;
            }
            softBreak = EndSoftBreak(quotedPrintable, line);
        }
        return true;
    }

private:
    static bool EndSoftBreak(bool quotedPrintable, std::string& line) {
        if (!quotedPrintable || line.empty() || line.back() != '=') return false;
        line.pop_back();
        return true;
    }

    bool NextPhysical(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const auto end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
            return true;
        }
        line = text_.substr(pos_, end - pos_);
        pos_ =
            end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // A physical line read ahead (no optional: GCC 12 -O2 warns of it as uninitialized).
    std::string_view pending_;
    bool hasPending_ = false;
};

// Calls f with each piece of s between seps outside double quotes, the quotes left out, one at
// a time: a head of millions of ";" costs no more than its bytes.
template <typename F>
void ForEachPiece(std::string_view s, char sep, F f) {
    std::string piece;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == sep && !quoted) {
            f(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    f(piece);
}

// Keeps a type that names a kind of number ("CELL", "FAX") once; "VOICE", "PREF" say nothing.
void AddType(std::vector<std::string>& types, std::string type) {
    if (type.empty() || std::find(types.begin(), types.end(), type) != types.end()) return;
    std::vector<std::string> one{std::move(type)};
    if (KindFromWords(one) != NumberKind::Other) types.push_back(std::move(one.front()));
}

std::optional<Property> ParseProperty(const std::string& line) {
    bool quoted = false;
    std::size_t colon = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) return std::nullopt;
    Property p;
    p.value = line.substr(colon + 1);
    bool first = true;
    ForEachPiece(std::string_view(line).substr(0, colon), ';', [&p, &first](std::string& param) {
        if (first) {
            first = false;
            std::string name = AsciiUpper(Trim(param));
            if (const auto dot = name.rfind('.'); dot != std::string::npos) {
                p.group = name.substr(0, dot);
                name.erase(0, dot + 1);
            }
            p.name = name;
            return;
        }
        const auto eq = param.find('=');
        const std::string key = AsciiUpper(Trim(param.substr(0, eq)));
        const std::string value = eq == std::string::npos ? "" : Trim(param.substr(eq + 1));
        if (eq == std::string::npos) {
            // vCard 2.1 names a type or an encoding on its own: "TEL;CELL;QUOTED-PRINTABLE".
            if (key == "QUOTED-PRINTABLE")
                p.quotedPrintable = true;
            else
                AddType(p.types, key);
        } else if (key == "TYPE") {
            ForEachPiece(value, ',',
                         [&p](const std::string& t) { AddType(p.types, AsciiUpper(Trim(t))); });
        } else if (key == "ENCODING") {
            p.quotedPrintable = SameText(value, "QUOTED-PRINTABLE");
        } else if (key == "CHARSET") {
            p.charset = value;
        } else if (key == "VALUE") {
            p.uri = SameText(value, "uri");
        }
    });
    return p;
}

std::string DecodeQuotedPrintable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size()) {
            const int hi = HexDigitValue(s[i + 1]);
            const int lo = HexDigitValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Splits a value at unescaped ";" and resolves the escapes "\,", "\;", "\n" and "\\"; an
// unknown escape keeps its backslash.
std::vector<std::string> ValueParts(std::string_view value) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ';') {
            parts.emplace_back();
        } else if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            if (next == 'n' || next == 'N')
                parts.back() += '\n';
            else if (next == ',' || next == ';' || next == '\\' || next == ':')
                parts.back() += next;
            else
                parts.back().append({'\\', next});
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// A text value with its escapes resolved, unescaped ";" kept.
std::string Unescaped(std::string_view value) {
    const std::vector<std::string> parts = ValueParts(value);
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) text += ";" + parts[i];
    return text;
}

std::string DecodedValue(const Property& p, bool fileIsUtf8) {
    const std::string bytes = p.quotedPrintable ? DecodeQuotedPrintable(p.value) : p.value;
    return DecodeValue(bytes, p.charset, fileIsUtf8);
}

// The number of a TEL property: a tel: URI loses its scheme and its parameters.
std::string TelNumber(std::string value, bool uri) {
    if (StartsWithNoCase(value, "tel:")) {
        value.erase(0, 4);
        uri = true;
    }
    if (uri) value = value.substr(0, value.find(';'));
    return Trim(value);
}

struct CardBuilder {
    std::string formatted, organisation;
    std::vector<std::string> nameParts;  // given, middle, family
    std::vector<std::string> categories;
    std::vector<ContactNumber> numbers;
    // For each number: its group ("" for none), and whether its types named a kind.
    std::vector<std::string> groups;
    std::vector<bool> typed;
    std::unordered_map<std::string, std::string> labels;  // group -> its last label

    // A number whose types name no kind takes it from its group's label, as Apple's address
    // book writes it ("item1.X-ABLabel:_$!<Mobile>!$_"); a fax or pager label leaves it out.
    Contact Build() && {
        Contact c{
            ContactName(formatted, nameParts, organisation), {}, false, std::move(categories)};
        std::size_t kept = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            std::optional<NumberKind> kind = numbers[i].kind;
            if (!typed[i] && !groups[i].empty()) {
                if (const auto label = labels.find(groups[i]); label != labels.end()) {
                    kind = KindFromWords(LabelWords(label->second));
                }
            }
            if (!kind) continue;
            numbers[i].kind = *kind;
            if (kept != i) numbers[kept] = std::move(numbers[i]);
            ++kept;
        }
        numbers.resize(kept);
        c.numbers = std::move(numbers);
        return c;
    }
};

// Whether the types name a kind of number rather than only "voice", "pref" and the like.
bool NamesKind(const std::vector<std::string>& types) {
    for (const std::string& t : types) {
        if (KindFromWords({t}) != NumberKind::Other) return true;
    }
    return false;
}

void ApplyProperty(const Property& p, bool fileIsUtf8, CardBuilder& card) {
    if (p.name == "FN") {
        card.formatted = Unescaped(DecodedValue(p, fileIsUtf8));
    } else if (p.name == "N") {
        // family;given;additional;prefixes;suffixes
        std::vector<std::string> n = ValueParts(DecodedValue(p, fileIsUtf8));
        n.resize(3);
        card.nameParts = {n[1], n[2], n[0]};
    } else if (p.name == "ORG") {
        card.organisation = ValueParts(DecodedValue(p, fileIsUtf8)).front();
    } else if (p.name == "TEL") {
        const std::optional<NumberKind> kind = KindFromWords(p.types);
        if (!kind) return;
        const std::string number = TelNumber(Unescaped(DecodedValue(p, fileIsUtf8)), p.uri);
        if (number.empty()) return;
        card.numbers.push_back({number, *kind});
        card.groups.push_back(p.group);
        card.typed.push_back(NamesKind(p.types));
    } else if (p.name == "CATEGORIES") {
        // A comma-separated list; "\," is a comma inside a category.
        std::string category;
        const std::string value = DecodedValue(p, fileIsUtf8);
        for (std::size_t i = 0; i <= value.size(); ++i) {
            if (i == value.size() || value[i] == ',') {
                if (!Trim(category).empty()) card.categories.push_back(Trim(category));
                category.clear();
            } else if (value[i] == '\\' && i + 1 < value.size()) {
                category += value[++i];
            } else {
                category += value[i];
            }
        }
    } else if (p.name == "X-ABLABEL" && !p.group.empty()) {
        card.labels[p.group] = DecodedValue(p, fileIsUtf8);
    }
}

std::string EscapeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\\' || c == ',' || c == ';') out += '\\';
        out += c;
    }
    return out;
}

// Appends one content line, folded so that no line exceeds 75 octets (a continuation begins
// with a blank) and no UTF-8 character is split.
void AppendFolded(std::string& out, std::string_view line) {
    std::size_t limit = kFoldOctets;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = kFoldOctets - 1;
    }
    out.append(line);
    out += "\r\n";
}

}  // namespace

std::string VCardText(const PhonebookGrid& grid) {
    std::string out;
    for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
        const std::string& number = grid.Cell(PhonebookGrid::kNumberColumn, row);
        if (number.empty()) continue;
        std::string name = Cp1252ToUtf8(grid.Cell(PhonebookGrid::kNameColumn, row));
        BlankControlChars(name);
        std::string tel = Cp1252ToUtf8(number);
        BlankControlChars(tel);
        const std::string escapedName = EscapeText(name);
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        AppendFolded(out, "FN:" + escapedName);
        AppendFolded(out, "N:" + escapedName + ";;;;");
        // A number is not a text value: it is written as it stands.
        AppendFolded(out, "TEL;TYPE=VOICE:" + tel);
        out += "END:VCARD\r\n";
    }
    return out;
}

void ReadVCards(std::string_view fileBytes, const ContactSink& sink) {
    const FileText file = UnicodeOrRaw(fileBytes);
    std::optional<CardBuilder> card;
    const auto endCard = [&] {
        if (card) sink(std::move(*card).Build());
        card.reset();
    };
    UnfoldedLines lines(file.bytes);
    std::string line;
    while (lines.Next(line)) {
        std::optional<Property> p = ParseProperty(line);
        if (!p) continue;
        if (file.fromUtf16) p->charset.clear();
        const bool marker =
            (p->name == "BEGIN" || p->name == "END") && SameText(Trim(p->value), "VCARD");
        if (marker && p->name == "BEGIN") {
            endCard();
            card.emplace();
        } else if (marker) {
            endCard();
        } else if (card) {
            ApplyProperty(*p, file.utf8, *card);
        }
    }
    endCard();
}

std::vector<Contact> ReadVCards(std::string_view fileBytes) {
    std::vector<Contact> contacts;
    ReadVCards(fileBytes, [&](Contact&& c) { contacts.push_back(std::move(c)); });
    return contacts;
}

}  // namespace quillet
