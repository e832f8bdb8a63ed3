// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entered_text.hpp"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "core/cp1252.hpp"
#include "core/icu_library.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

bool InCodePage(UChar32 cp) { return cp == '?' || Cp1252FromCodePoint(cp) != '?'; }

UChar32 CodePointAt(const std::u16string& text, size_t i) {
    UChar32 cp = 0;
    U16_GET(text.data(), 0, i, text.size(), cp);
    return cp;
}

size_t Next(const std::u16string& text, size_t i) {
    U16_FWD_1(text.data(), i, text.size());
    return i;
}

// Appends the code page's bytes for text; characters it still lacks become "?".
void AppendEncoded(std::string& out, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); i = Next(text, i)) {
        out += Cp1252FromCodePoint(static_cast<char32_t>(CodePointAt(text, i)));
    }
}

// Runs an ICU function that writes into a buffer of a given capacity, again with the size it
// asked for when the buffer was too small.
template <typename Write>
std::u16string Grown(size_t guess, Write write) {
    std::u16string out(guess, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = write(out.data(), static_cast<int32_t>(out.size()), status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status)) return {};
        out.resize(static_cast<size_t>(length));
        return out;
    }
    return {};
}

}  // namespace

// ICU and the two transforms, opened on first need.
struct Transliterator::Icu {
    struct Closer {
        decltype(IcuFunctions::utrans_close) close;
        void operator()(UTransliterator* t) const { close(t); }
    };
    using Transform = std::unique_ptr<UTransliterator, Closer>;

    IcuLibrary library;
    const IcuFunctions* f = library.Functions();
    // The script's own transliteration (syllabics first: Any-Latin leaves them out); Han with
    // the readings of names, and its tone marks dropped, so that a syllable is written one way
    // whether or not the code page has the marked letter; and what Latin the code page still
    // lacks reduced to plain letters.
    Transform anyToLatin{nullptr, {nullptr}};
    Transform hanToLatin{nullptr, {nullptr}};
    Transform toPlainLatin{nullptr, {nullptr}};

    // The transform with this id, made on first use.
    const Transform& Made(Transform& transform, std::u16string_view id) const {
        if (!transform) transform = Open(id);
        return transform;
    }

    Transform Open(std::u16string_view id) const {
        if (!f) return Transform(nullptr, {nullptr});
        UErrorCode status = U_ZERO_ERROR;
        UTransliterator* t = f->utrans_openU(id.data(), static_cast<int32_t>(id.size()),
                                             UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        if (U_FAILURE(status)) t = nullptr;
        return Transform(t, {f->utrans_close});
    }

    // Text with the transform applied; as it was when there is none or it fails.
    std::u16string Apply(const Transform& transform, std::u16string text) const {
        if (!transform) return text;
        // A transform may lengthen text several times over (one CJK sign becomes a syllable).
        for (size_t capacity = text.size() * 4 + 16; capacity < (text.size() + 16) * 64;
             capacity *= 4) {
            std::u16string buffer = text;
            buffer.resize(capacity);
            int32_t length = static_cast<int32_t>(text.size());
            int32_t limit = length;
            UErrorCode status = U_ZERO_ERROR;
            f->utrans_transUChars(transform.get(), buffer.data(), &length,
                                  static_cast<int32_t>(capacity), 0, &limit, &status);
            if (status == U_BUFFER_OVERFLOW_ERROR) continue;
            if (U_FAILURE(status)) return text;
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
        return text;
    }

    std::u16string FromUtf8(const std::string& bytes) const {
        return Grown(bytes.size(), [&](char16_t* out, int32_t capacity, UErrorCode& status) {
            int32_t length = 0;
            // A malformed sequence becomes U+FFFD, which the code page lacks: "?".
            f->u_strFromUTF8WithSub(out, capacity, &length, bytes.data(),
                                    static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
            return length;
        });
    }

    bool IsHan(UChar32 cp) const;
    bool IsLetter(const std::u16string& text, size_t at) const;
    // Whether text holds a letter of a script with capitals.
    bool HasCase(const std::u16string& text) const;
    // Each word's first letter in upper case; startsWord: text's first letter begins a word.
    void Capitalise(std::u16string& text, bool startsWord) const;
    // Transliterated text with what the code page lacks reduced to plain Latin.
    std::u16string Reduced(const std::u16string& latin);

    std::u16string Composed(const std::u16string& text) const {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfc = f->unorm2_getNFCInstance(&status);
        if (U_FAILURE(status)) return text;
        std::u16string composed =
            Grown(text.size() + 8, [&](char16_t* out, int32_t capacity, UErrorCode& error) {
                return f->unorm2_normalize(nfc, text.data(), static_cast<int32_t>(text.size()), out,
                                           capacity, &error);
            });
        return composed.empty() ? text : composed;
    }
};

Transliterator::Transliterator() = default;
Transliterator::~Transliterator() = default;

std::string Transliterator::ToCell(std::string_view utf8) {
    std::string bytes(utf8);
    BlankControlChars(bytes);
    // Text the code page holds whole needs no ICU: only a character it lacks (or a malformed
    // sequence) adds a "?" of its own.
    std::string cell = Utf8ToCp1252(bytes);
    if (std::count(cell.begin(), cell.end(), '?') == std::count(bytes.begin(), bytes.end(), '?')) {
        return cell;
    }
    if (!icu_) icu_ = std::make_unique<Icu>();
    Icu& icu = *icu_;
    // Without ICU, what the code page lacks becomes "?".
    if (!icu.f) return cell;

    // Composed form first, so that "e" with a combining accent becomes "é", which the page has.
    const std::u16string text = icu.Composed(icu.FromUtf8(bytes));

    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < text.size()) {
        const UChar32 cp = CodePointAt(text, i);
        if (InCodePage(cp)) {
            out += Cp1252FromCodePoint(static_cast<char32_t>(cp));
            i = Next(text, i);
            continue;
        }
        // A run of missing characters is transliterated as a whole, so that a script's rules
        // see the word (Greek final sigma, Cyrillic digraphs); Han and the rest apart.
        const bool han = icu.IsHan(cp);
        size_t end = i;
        while (end < text.size() && !InCodePage(CodePointAt(text, end)) &&
               icu.IsHan(CodePointAt(text, end)) == han) {
            end = Next(text, end);
        }
        const std::u16string source = text.substr(i, end - i);
        std::u16string latin =
            han ? icu.Apply(icu.Made(icu.hanToLatin, u"Han-Latin/Names; Latin-ASCII"), source)
                : icu.Reduced(icu.Apply(
                      icu.Made(icu.anyToLatin, u"CanadianAboriginal-Latin; Any-Latin"), source));
        // A script without capitals reads as lower case in Latin: names start each word with a
        // capital ("Wang Xiao Ming"). A word begun before the run keeps its letters.
        if (!icu.HasCase(source)) icu.Capitalise(latin, i == 0 || !icu.IsLetter(text, i - 1));
        AppendEncoded(out, latin);
        i = end;
    }
    return out;
}

bool Transliterator::Icu::IsHan(UChar32 cp) const {
    return f->u_hasBinaryProperty(cp, UCHAR_UNIFIED_IDEOGRAPH);
}

bool Transliterator::Icu::IsLetter(const std::u16string& text, size_t at) const {
    U16_SET_CP_START(text.data(), 0, at);
    return f->u_hasBinaryProperty(CodePointAt(text, at), UCHAR_ALPHABETIC);
}

bool Transliterator::Icu::HasCase(const std::u16string& text) const {
    for (size_t i = 0; i < text.size(); i = Next(text, i)) {
        if (f->u_hasBinaryProperty(CodePointAt(text, i), UCHAR_CASED)) return true;
    }
    return false;
}

void Transliterator::Icu::Capitalise(std::u16string& text, bool startsWord) const {
    bool wordStart = startsWord;
    for (size_t i = 0; i < text.size(); i = Next(text, i)) {
        const UChar32 cp = CodePointAt(text, i);
        const bool letter = f->u_hasBinaryProperty(cp, UCHAR_ALPHABETIC);
        if (letter && wordStart && cp < 0x10000) {
            text[i] = static_cast<char16_t>(f->u_toupper(cp));
        }
        // An apostrophe (Arabic's ain, "'Ali") starts no word of its own.
        if (cp != '\'') wordStart = !letter;
    }
}

std::u16string Transliterator::Icu::Reduced(const std::u16string& latin) {
    std::u16string out;
    for (size_t j = 0; j < latin.size(); j = Next(latin, j)) {
        const std::u16string one = latin.substr(j, Next(latin, j) - j);
        const UChar32 cp = CodePointAt(one, 0);
        if (InCodePage(cp)) {
            out += one;
        } else if (cp >= 0x02BB && cp <= 0x02BF) {
            out += u'\'';  // the modifier letters of ain, hamza and okina
        } else {
            // Latin letters the page lacks ("ō", "ř") lose their marks one by one, and marks
            // that stand alone ("p̣" of Thai) go; the letters the page has ("á") stay.
            out += Apply(Made(toPlainLatin, u"Latin-ASCII; [:Nonspacing Mark:] Remove"), one);
        }
    }
    return out;
}

bool HoldsHan(std::string_view utf8) {
    // Han lies above U+3400: its UTF-8 starts with a byte from 0xE3.
    if (std::none_of(utf8.begin(), utf8.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0xE3; })) {
        return false;
    }
    const IcuLibrary library;
    const IcuFunctions* f = library.Functions();
    if (!f) return false;
    for (size_t i = 0; i < utf8.size();) {
        UChar32 cp = 0;
        U8_NEXT(utf8.data(), i, utf8.size(), cp);
        if (cp >= 0 && f->u_hasBinaryProperty(cp, UCHAR_UNIFIED_IDEOGRAPH)) return true;
    }
    return false;
}

std::string EnteredTextToCell(std::string_view utf8) { return Transliterator().ToCell(utf8); }

std::string EnteredName(std::string cell) {
    std::replace(cell.begin(), cell.end(), ';', ',');
    return cell;
}

}  // namespace quillet
