// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contacts_headers.hpp"

#include <span>
#include <unordered_map>

#include "core/text.hpp"

namespace quillet {
namespace {

// What one word of a header or a label says of a number.
enum class Says {
    Nothing,       // only that it is a number, when it names one
    Mobile,        // a mobile number
    Work,          // a number at work
    Home,          // a number at home
    // NotDialable words outrank the other kinds when a label holds several: KindFromWords looks
    // for them first, so "Work Fax" is a fax and not a work number.
    NotDialable,   // a fax, a pager, a telex, a text telephone
    // One such word settles the whole header in NumberHeaderMeaning, whatever the words beside it
    // say. KindFromWords does not look for it.
    NotTheNumber,  // something about a number ("Phone 1 - Type"), not the number
};

// The text is one run of letters, because lookups come from LabelWords, which splits at blanks,
// digits and ASCII punctuation. An entry with a space or a hyphen in it would not be found.
struct Word {
    std::string_view text;
    Says says;
    // A header holding it is a number column ("Telefon", "Mobiltelefon"); a word that only
    // says a kind ("Work", "privat") names no column by itself.
    bool namesNumber;
};

struct NameHeader {
    std::string_view header;
    NamePart part;
};

// The spans and views point at the constant arrays and literals of this file, which live as long
// as the program, so nothing is copied and tables may differ in length.
struct Language {
    std::string_view name;
    std::span<const NameHeader> names;
    std::span<const Word> words;
};

using enum NamePart;
using enum Says;

// English: Google Contacts, Outlook, Thunderbird; the words of vCard's TYPE parameter too.
constexpr NameHeader kEnglishNames[] = {
    {"Name", Display},
    {"Display Name", Display},
    {"Full Name", Display},
    {"First Name", Given},
    {"Given Name", Given},
    {"Middle Name", Middle},
    {"Additional Name", Middle},
    {"Last Name", Family},
    {"Family Name", Family},
    {"Company", Organisation},
    {"Organization", Organisation},
    {"Organization 1 - Name", Organisation},
    {"Organization Name", Organisation},
    {"Organisation", Organisation},
};
// "cell" names no column by itself, so "Cell" is no number column while "Cell Phone" is a mobile
// one. The words of all languages are searched together: "fax" here also serves a German "Fax
// geschäftlich", which is why the German table has no entry for it.
constexpr Word kEnglishWords[] = {
    {"phone", Nothing, true},      {"telephone", Nothing, true},   {"number", Nothing, true},
    {"isdn", Nothing, true},       {"callback", Nothing, true},    {"mobile", Mobile, true},
    {"cell", Mobile, false},       {"iphone", Mobile, false},      {"work", Work, false},
    {"business", Work, false},     {"company", Work, false},       {"home", Home, false},
    {"fax", NotDialable, true},    {"pager", NotDialable, true},   {"telex", NotDialable, true},
    {"tty", NotDialable, true},    {"tdd", NotDialable, true},     {"textphone", NotDialable, true},
    {"type", NotTheNumber, false}, {"label", NotTheNumber, false}, {"id", NotTheNumber, false},
};

// Dutch: Outlook, and spreadsheets made by hand.
constexpr NameHeader kDutchNames[] = {
    {"Naam", Display},          {"Weergavenaam", Display},     {"Voornaam", Given},
    {"Middelste naam", Middle}, {"Tussenvoegsel", Middle},     {"Achternaam", Family},
    {"Bedrijf", Organisation},  {"Organisatie", Organisation},
};
// Words match whole, so compounds and inflected forms need entries of their own: "telefoon" does
// not cover "autotelefoon", nor "mobiel" "mobiele". An accent makes a different word too, hence
// both "prive" and "privé".
constexpr Word kDutchWords[] = {
    {"telefoon", Nothing, true},
    {"nummer", Nothing, true},
    {"autotelefoon", Nothing, true},
    {"radiotelefoon", Nothing, true},
    {"hoofdtelefoon", Nothing, true},
    {"terugbellen", Nothing, true},
    {"mobiel", Mobile, true},
    {"mobiele", Mobile, true},
    {"gsm", Mobile, true},
    {"werk", Work, false},
    {"zakelijk", Work, false},
    {"bedrijf", Work, false},
    {"thuis", Home, false},
    {"prive", Home, false},
    {"privé", Home, false},
    {"pieper", NotDialable, true},
    {"semafoon", NotDialable, true},
    {"teksttelefoon", NotDialable, true},
};

// German: Outlook.
constexpr NameHeader kGermanNames[] = {
    {"Anzeigename", Display}, {"Vorname", Given},      {"Weitere Vornamen", Middle},
    {"Nachname", Family},     {"Firma", Organisation},
};
// "firma" is also a name header. As it names no number, a column headed just "Firma" stays the
// organisation, while "Telefon Firma" is a work number.
constexpr Word kGermanWords[] = {
    {"telefon", Nothing, true},
    {"telefonnummer", Nothing, true},
    {"autotelefon", Nothing, true},
    {"haupttelefon", Nothing, true},
    {"funktelefon", Nothing, true},
    {"rückmeldung", Nothing, true},
    {"mobiltelefon", Mobile, true},
    {"handy", Mobile, true},
    {"mobil", Mobile, true},
    {"geschäftlich", Work, false},
    {"firma", Work, false},
    {"büro", Work, false},
    {"privat", Home, false},
    {"funkruf", NotDialable, true},
    {"hörbehinderte", NotDialable, true},
};

// French: Outlook.
constexpr NameHeader kFrenchNames[] = {
    {"Nom complet", Display}, {"Prénom", Given},         {"Deuxième prénom", Middle},
    {"Nom", Family},          {"Société", Organisation}, {"Entreprise", Organisation},
};
constexpr Word kFrenchWords[] = {
    {"téléphone", Nothing, true},      {"tél", Nothing, true},
    {"radiotéléphone", Nothing, true}, {"rappel", Nothing, true},
    {"rnis", Nothing, true},           {"portable", Mobile, true},
    {"bureau", Work, false},           {"société", Work, false},
    {"professionnel", Work, false},    {"domicile", Home, false},
    {"personnel", Home, false},        {"télécopie", NotDialable, true},
    {"télex", NotDialable, true},      {"radiomessagerie", NotDialable, true},
};

// Spanish: Outlook.
constexpr NameHeader kSpanishNames[] = {
    {"Nombre", Given},          {"Segundo nombre", Middle},
    {"Apellidos", Family},      {"Organización", Organisation},
    {"Compañía", Organisation}, {"Empresa", Organisation},
};
// "particular" names a number as well as a kind, so a column headed by that word alone is read as
// a home number, unlike "casa".
constexpr Word kSpanishWords[] = {
    {"teléfono", Nothing, true},
    {"radioteléfono", Nothing, true},
    {"devolución", Nothing, true},
    {"rdsi", Nothing, true},
    {"móvil", Mobile, true},
    {"movil", Mobile, true},
    {"celular", Mobile, true},
    {"trabajo", Work, false},
    {"particular", Home, true},
    {"casa", Home, false},
    {"localizador", NotDialable, true},
    {"teletipo", NotDialable, true},
};

// Italian: Outlook.
constexpr NameHeader kItalianNames[] = {
    {"Nome", Given},           {"Secondo nome", Middle},  {"Cognome", Family},
    {"Società", Organisation}, {"Azienda", Organisation},
};
constexpr Word kItalianWords[] = {
    {"telefono", Nothing, true},
    {"radiotelefono", Nothing, true},
    {"richiamata", Nothing, true},
    {"cellulare", Mobile, true},
    {"ufficio", Work, false},
    {"abitazione", Home, false},
    {"cercapersone", NotDialable, true},
};

// The order here is the order of the text HeaderLanguages gives, and the earlier language wins
// where two tables share a word or a name header.
constexpr Language kLanguages[] = {
    {"English", kEnglishNames, kEnglishWords}, {"Dutch", kDutchNames, kDutchWords},
    {"German", kGermanNames, kGermanWords},    {"French", kFrenchNames, kFrenchWords},
    {"Spanish", kSpanishNames, kSpanishWords}, {"Italian", kItalianNames, kItalianWords},
};

// Every word of every language by its upper-case form: a header may hold a million columns.
const std::unordered_map<std::string, Word>& WordsByText() {
    // Built on the first call and not changed afterwards, so the pointers Find hands out stay
    // valid.
    static const std::unordered_map<std::string, Word> words = [] {
        std::unordered_map<std::string, Word> all;
        for (const Language& language : kLanguages) {
            // emplace leaves an existing key alone, so a word repeated in a later table would keep
            // its first meaning.
            for (const Word& word : language.words) all.emplace(AsciiUpper(word.text), word);
        }
        return all;
    }();
    return words;
}

// Gives null for an unknown word. The word must be folded just as the keys were, or nothing would
// match.
const Word* Find(const std::string& word) {
    const auto& words = WordsByText();
    const auto at = words.find(AsciiUpper(word));
    return at == words.end() ? nullptr : &at->second;
}

bool AnySays(const std::vector<std::string>& words, Says what) {
    for (const std::string& w : words) {
        if (const Word* word = Find(w); word && word->says == what) return true;
    }
    return false;
}

}  // namespace

// The order of the tests decides between words: "Business Mobile" is Mobile, though "business"
// says Work. Nothing is returned for a number to leave out, whereas no words, or unknown ones,
// give Other.
std::optional<NumberKind> KindFromWords(const std::vector<std::string>& words) {
    if (AnySays(words, NotDialable)) return std::nullopt;
    if (AnySays(words, Mobile)) return NumberKind::Mobile;
    if (AnySays(words, Work)) return NumberKind::Work;
    if (AnySays(words, Home)) return NumberKind::Home;
    return NumberKind::Other;
}

std::optional<NamePart> NamePartOfHeader(std::string_view header) {
    for (const Language& language : kLanguages) {
        for (const NameHeader& name : language.names) {
            // The whole header is compared, not its words, so "Company Main Phone" is not taken
            // for the organisation column "Company".
            if (SameText(header, name.header)) return name.part;
        }
    }
    return std::nullopt;
}

// "Mobile Phone" gives Number, "Home Fax" NotDialable, and "Home Address" Other, since neither of
// its words names a number.
HeaderMeaning NumberHeaderMeaning(std::string_view header) {
    const std::vector<std::string> words = LabelWords(header);
    bool number = false;
    for (const std::string& w : words) {
        const Word* word = Find(w);
        // Leaves at once even after a word that named a number: in "Phone 1 - Type", "Phone" sets
        // number, then "Type" makes the column Other.
        if (word && word->says == NotTheNumber) return HeaderMeaning::Other;
        number = number || (word && word->namesNumber);
    }
    if (!number) return HeaderMeaning::Other;
    // Tests whether there is a kind, not which: a plain "Phone" has kind Other and is still a
    // Number column.
    return KindFromWords(words) ? HeaderMeaning::Number : HeaderMeaning::NotDialable;
}

std::string HeaderLanguages() {
    std::string names;
    for (const Language& language : kLanguages) {
        if (!names.empty()) names += ", ";
        names += language.name;
    }
    return names;
}

}  // namespace quillet
