// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_vcard.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/contacts_text.hpp"
#include "core/cp1252.hpp"
#include "core/entered_text.hpp"
#include "core/text.hpp"
#include "core/vcard_text.hpp"

namespace quillet {
namespace {

constexpr std::size_t kFoldOctets = 75;

struct Property {
    std::string name;   // upper case, without group
    std::string group;  // "ITEM1" of "item1.TEL", upper case
    std::vector<std::string> types;
    std::string charset;
    bool quotedPrintable = false;
    bool base64 = false;    // ENCODING=BASE64 (vCard 2.1) or ENCODING=b (3.0)
    bool irmcName = false;  // SOUND;X-IRMC-N: the reading of the name
    bool uri = false;
    std::string value;  // raw bytes after the ":"
};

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
            else if (key == "BASE64")
                p.base64 = true;
            else if (key == "X-IRMC-N")
                p.irmcName = true;
            else
                AddType(p.types, key);
        } else if (key == "TYPE") {
            ForEachPiece(value, ',', [&p](const std::string& t) {
                std::string type = AsciiUpper(Trim(t));
                p.irmcName = p.irmcName || type == "X-IRMC-N";
                AddType(p.types, std::move(type));
            });
        } else if (key == "ENCODING") {
            p.quotedPrintable = SameText(value, "QUOTED-PRINTABLE");
            p.base64 = SameText(value, "BASE64") || SameText(value, "B");
        } else if (key == "CHARSET") {
            p.charset = value;
        } else if (key == "VALUE") {
            p.uri = SameText(value, "uri");
        }
    });
    return p;
}

std::string DecodedValue(const Property& p, bool fileIsUtf8) {
    const std::string bytes = p.base64            ? DecodeBase64(p.value)
                              : p.quotedPrintable ? DecodeQuotedPrintable(p.value)
                                                  : p.value;
    return DecodeValue(bytes, p.charset, fileIsUtf8);
}

struct CardBuilder {
    std::string formatted, organisation;
    // How the name is read (Japanese cards): SOUND;X-IRMC-N, X-PHONETIC-LAST-NAME and
    // -FIRST-NAME, SORT-STRING; the first that the card holds wins, in that order.
    std::string irmcReading, phoneticFamily, phoneticGiven, sortString;
    std::vector<std::string> nameParts;  // given, middle, family
    std::vector<std::string> categories;
    std::vector<ContactNumber> numbers;
    // For each number: its group ("" for none), and whether its types named a kind.
    std::vector<std::string> groups;
    std::vector<bool> typed;
    std::unordered_map<std::string, std::string> labels;  // group -> its last label

    // A number whose types name no kind takes it from its group's label, as Apple's address
    // book writes it ("item1.X-ABLabel:_$!<Mobile>!$_"); a fax or pager label leaves it out.
    // A name in Han characters is written by its reading where the card gives one: a kanji
    // name read as Chinese would be another name.
    Contact Build() && {
        Contact c{
            ContactName(formatted, nameParts, organisation), {}, false, std::move(categories)};
        if (HoldsHan(c.name)) {
            for (const std::string& reading :
                 {irmcReading, ContactName("", {phoneticFamily, phoneticGiven}, ""), sortString}) {
                if (!reading.empty() && !HoldsHan(reading)) {
                    c.name = reading;
                    break;
                }
            }
        }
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
    } else if (p.name == "TEL" || p.name == "X-SIP" || p.name == "IMPP") {
        const std::optional<NumberKind> kind = KindFromWords(p.types);
        if (!kind) return;
        const std::string value = Unescaped(DecodedValue(p, fileIsUtf8));
        const std::string number =
            p.name == "TEL" ? TelNumber(value, p.uri) : SipAddress(value, p.name == "IMPP");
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
    } else if (p.name == "SOUND" && p.irmcName) {
        // family;given;additional;prefixes;suffixes, as N
        std::vector<std::string> n = ValueParts(DecodedValue(p, fileIsUtf8));
        n.resize(2);
        card.irmcReading = ContactName("", {n[0], n[1]}, "");
    } else if (p.name == "X-PHONETIC-LAST-NAME") {
        card.phoneticFamily = Unescaped(DecodedValue(p, fileIsUtf8));
    } else if (p.name == "X-PHONETIC-FIRST-NAME") {
        card.phoneticGiven = Unescaped(DecodedValue(p, fileIsUtf8));
    } else if (p.name == "SORT-STRING") {
        card.sortString = Trim(Unescaped(DecodedValue(p, fileIsUtf8)));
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
    FileText file = UnicodeOrRaw(fileBytes);
    if (!file.utf8) file.utf8 = UnfoldedIsUtf8(file.bytes);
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
