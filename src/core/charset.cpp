// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/charset.hpp"

#include <cstring>
#include <memory>

#include "core/icu_library.hpp"

namespace quillet {
namespace {

// Converts text, or compares set names, with a pair of ICU converters opened for one call. ICU is
// reached through a function table, so each converter's closer carries the close function. Both
// public functions declare the library object before the converters, which are destroyed in
// reverse order and so close while it still exists.
struct ConverterCloser {
    decltype(IcuFunctions::ucnv_close) close;
    void operator()(UConverter* c) const { close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(const IcuFunctions& icu, std::string_view charset) {
    // ICU wants a NUL-terminated name, which a string_view does not promise.
    const std::string name(charset);
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(icu.ucnv_open(name.c_str(), &status), {icu.ucnv_close});
    if (U_FAILURE(status)) return Converter(nullptr, {icu.ucnv_close});
    return converter;
}

}  // namespace

std::optional<std::string> ConvertCharset(std::string_view bytes, std::string_view from,
                                          std::string_view to) {
    const IcuLibrary library;
    const IcuFunctions* icu = library.Functions();
    if (!icu) return std::nullopt;
    const Converter source = OpenConverter(*icu, from);
    const Converter target = OpenConverter(*icu, to);
    if (!source || !target) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's own substitute is often the control character SUB, which a terminal hides.
    icu->ucnv_setSubstChars(target.get(), "?", 1, &status);
    // A target that rejects "?" keeps its own substitute; a failure left in status would make the
    // conversion return at once.
    status = U_ZERO_ERROR;
    // At most 4 bytes a character in any set a terminal uses, plus a shift sequence.
    std::string out(bytes.size() * 4 + 8, '\0');
    char* write = out.data();
    const char* read = bytes.data();
    // Without a pivot buffer of the caller's, the whole input must go through in one flushing
    // call. It advances write: the byte E9 from windows-1252 to UTF-8 has 12 bytes of room and
    // uses 2.
    icu->ucnv_convertEx(target.get(), source.get(), &write, out.data() + out.size(), &read,
                        bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                        &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

bool SameCharset(std::string_view a, std::string_view b) {
    const IcuLibrary library;
    const IcuFunctions* icu = library.Functions();
    // Without ICU only identical spellings match, so "utf8" and "UTF-8" differ here.
    if (!icu) return a == b;
    const Converter first = OpenConverter(*icu, a);
    const Converter second = OpenConverter(*icu, b);
    if (!first || !second) return false;
    UErrorCode status = U_ZERO_ERROR;
    const char* nameA = icu->ucnv_getName(first.get(), &status);
    const char* nameB = icu->ucnv_getName(second.get(), &status);
    return U_SUCCESS(status) && std::strcmp(nameA, nameB) == 0;
}

}  // namespace quillet
