// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entered_text.hpp"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace quillet {
namespace {

bool InCodePage(UChar32 cp) { return cp == '?' || Cp1252FromCodePoint(cp) != '?'; }

std::unique_ptr<icu::Transliterator> MakeTransform(const char* id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    if (U_FAILURE(status)) t.reset();
    return t;
}

// Appends the code page's bytes for text; characters it still lacks become "?".
void AppendEncoded(std::string& out, const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        out += Cp1252FromCodePoint(static_cast<char32_t>(text.char32At(i)));
    }
}

}  // namespace

Transliterator::Transliterator() = default;
Transliterator::~Transliterator() = default;

std::string Transliterator::ToCell(std::string_view utf8) {
    std::string bytes(utf8);
    BlankControlChars(bytes);
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return bytes;
    }

    icu::UnicodeString text = icu::UnicodeString::fromUTF8(bytes);
    // Composed form first, so that "e" with a combining accent becomes "é", which the page has.
    UErrorCode status = U_ZERO_ERROR;
    if (const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status); U_SUCCESS(status)) {
        icu::UnicodeString composed = nfc->normalize(text, status);
        if (U_SUCCESS(status)) text = composed;
    }

    std::string out;
    out.reserve(bytes.size());
    int32_t i = 0;
    while (i < text.length()) {
        const UChar32 cp = text.char32At(i);
        if (InCodePage(cp)) {
            out += Cp1252FromCodePoint(static_cast<char32_t>(cp));
            i = text.moveIndex32(i, 1);
            continue;
        }
        // A run of missing characters is transliterated as a whole, so that a script's rules
        // see the word (Greek final sigma, Cyrillic digraphs).
        int32_t end = i;
        while (end < text.length() && !InCodePage(text.char32At(end))) {
            end = text.moveIndex32(end, 1);
        }
        icu::UnicodeString run(text, i, end - i);
        if (!anyToLatin_) anyToLatin_ = MakeTransform("Any-Latin");
        if (anyToLatin_) anyToLatin_->transliterate(run);
        // Latin letters the page lacks ("ō", "ř") lose their marks one by one; the ones it has
        // ("á") stay.
        for (int32_t j = 0; j < run.length(); j = run.moveIndex32(j, 1)) {
            icu::UnicodeString one(run.char32At(j));
            if (!InCodePage(one.char32At(0))) {
                if (!latinToAscii_) latinToAscii_ = MakeTransform("Latin-ASCII");
                if (latinToAscii_) latinToAscii_->transliterate(one);
            }
            AppendEncoded(out, one);
        }
        i = end;
    }
    return out;
}

std::string EnteredTextToCell(std::string_view utf8) { return Transliterator().ToCell(utf8); }

std::string EnteredName(std::string cell) {
    std::replace(cell.begin(), cell.end(), ';', ',');
    return cell;
}

}  // namespace quillet
