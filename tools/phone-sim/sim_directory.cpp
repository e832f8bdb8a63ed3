// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_directory.hpp"

#include "core/character_references.hpp"
#include "core/text.hpp"

namespace quillet::sim {

namespace {

// Field names are base + ((n * step) mod 101) * spread: all distinct for n = 1..100 because
// 101 is prime, and shuffled against the entry order. A variant takes another step (1..100).
struct FieldScheme {
    int base;
    int step;
    int spread;
};

FieldScheme SchemeOf(Model model, int variant) {
    FieldScheme s = model == Model::Spa922 ? FieldScheme{5000, 37, 41} : FieldScheme{20000, 53, 97};
    // Moves the step round the range 1..100: for the SPA922, variant 0 keeps 37, variant 63 gives
    // 100 and variant 64 wraps to 1. Variants 100 apart give the same names.
    s.step = 1 + (s.step - 1 + variant % 100) % 100;
    return s;
}

}  // namespace

std::string_view ModelName(Model model) { return model == Model::Spa922 ? "SPA922" : "SPA502G"; }

std::optional<Model> ParseModel(std::string_view text) {
    if (text == "SPA922") return Model::Spa922;
    if (text == "SPA502G") return Model::Spa502G;
    return std::nullopt;
}

// The name is the number as decimal text. For the SPA922 with variant 0, entry 1 gives 5000 + 37 *
// 41 = 6517, and entry 3 gives 111 mod 101 = 10, so 5410.
std::string FieldName(Model model, int n, int variant) {
    const FieldScheme s = SchemeOf(model, variant);
    return std::to_string(s.base + ((n * s.step) % 101) * s.spread);
}

// Inverts FieldName by trying every entry, so the two cannot drift apart. The variant must be the
// one the page was rendered with. 0 means no such field, as entries count from 1.
int EntryOfField(Model model, std::string_view fieldName, int variant) {
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        if (FieldName(model, n, variant) == fieldName) return n;
    }
    return 0;
}

std::string FormPath(Model model) { return model == Model::Spa922 ? "/pdir.spa" : "/pdir.csc"; }

std::string EntryValueText(std::string_view name, std::string_view number) {
    // An unused entry shows an empty field, not "n=;p=". With only a number the name part stays:
    // "n=;p=12".
    if (name.empty() && number.empty()) return {};
    std::string text = "n=";
    text += name;
    text += ";p=";
    text += number;
    return text;
}

std::string RenderDirectoryPage(Model model, const PhonebookGrid& entries, int variant,
                                int maxLength) {
    const std::string modelName(ModelName(model));
    std::string page = "<html><head><title>" + modelName +
                       " Personal Directory</title>\n"
                       "<meta http-equiv=\"Pragma\" content=\"no-cache\">\n"
                       "<style>.inputc{background:#eeeeee}.input{background:#ffffff}</style>\n"
                       "</head><body>\n"
                       "<form action=\"" +
                       FormPath(model).substr(1) +
                       "\" method=\"POST\" name=\"pdir\">\n"
                       "<table cellspacing=0 cellpadding=2><tr><th colspan=2>" +
                       modelName + " Personal Directory\n";
    for (int n = 1; n <= PhonebookGrid::kEntries; ++n) {
        page += "<tr><td>" + std::to_string(n) + ".<td>&nbsp;<input class=\"" +
                (n % 2 == 1 ? "inputc" : "input") + "\" size=\"40\" name=\"" +
                FieldName(model, n, variant) + "\" value=\"" +
                EscapeMarkup(EntryValueText(entries.Cell(PhonebookGrid::kNameColumn, n),
                                            entries.Cell(PhonebookGrid::kNumberColumn, n))) +
                "\" maxlength=" + std::to_string(maxLength) + ">\n";
    }
    page +=
        "</table>\n"
        "<input type=\"submit\" value=\"Submit All Changes\">\n"
        "</form></body></html>\n";
    return page;
}

std::string RenderConfirmationPage(Model model, int changedEntries) {
    return "<html><head><title>" + std::string(ModelName(model)) +
           " Personal Directory</title></head><body>\n"
           "<h3>Directory saved</h3><p>" +
           std::to_string(changedEntries) +
           " entries updated.</p><a href=\"pdir.htm\">Back</a>\n"
           "</body></html>\n";
}

std::string DecodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // An escape needs two hex digits after the percent sign: "%41" becomes "A", while
            // "100%" and "%zz" stay as they are.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
                   HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits before decoding, so an encoded "%26" or "%3D" stays part of its field. Order and
// duplicates are kept.
std::vector<std::pair<std::string, std::string>> DecodeFormBody(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    // The last field sets start to size + 1, which ends the loop. Empty pieces are skipped, so
    // "a=1&&b" gives a with "1" and b with an empty value.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view field = body.substr(start, end - start);
        if (!field.empty()) {
            // Only the first equals sign separates: "5410=n=Ann;p=12" has the value "n=Ann;p=12".
            const size_t eq = field.find('=');
            if (eq == std::string_view::npos) {
                fields.emplace_back(DecodeFormComponent(field), std::string());
            } else {
                fields.emplace_back(DecodeFormComponent(field.substr(0, eq)),
                                    DecodeFormComponent(field.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return fields;
}

StoredEntry ParseEntryText(std::string_view text) {
    if (text.empty()) return {};
    std::string_view rest = text;
    if (rest.substr(0, 2) == "n=") rest.remove_prefix(2);
    // Searching from the end keeps a name that itself contains the marker: "n=A;p=B;p=12" gives
    // name "A;p=B" and number "12". Without a marker the whole rest is the name.
    const size_t p = rest.rfind(";p=");
    if (p == std::string_view::npos) return {std::string(rest), {}};
    return {std::string(rest.substr(0, p)), std::string(rest.substr(p + 3))};
}

// Entries whose fields are absent from the body keep their content, while a field sent empty
// clears its entry.
int ApplyFormPost(Model model, std::string_view body, PhonebookGrid& entries, int variant) {
    int changed = 0;
    for (const auto& [field, value] : DecodeFormBody(body)) {
        const int n = EntryOfField(model, field, variant);
        if (n == 0) continue;
        const StoredEntry entry = ParseEntryText(value);
        // Compared before the cells are overwritten, so resubmitting an unchanged page counts 0.
        // If a field is repeated, each value is compared with what the one before it left, and the
        // last one stays.
        if (entries.Cell(PhonebookGrid::kNameColumn, n) != entry.name ||
            entries.Cell(PhonebookGrid::kNumberColumn, n) != entry.number) {
            ++changed;
        }
        entries.SetCell(PhonebookGrid::kNameColumn, n, entry.name);
        entries.SetCell(PhonebookGrid::kNumberColumn, n, entry.number);
    }
    return changed;
}

}  // namespace quillet::sim
