// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/charset.hpp"

#include <unicode/ucnv.h>

#include <cstring>
#include <memory>

namespace quillet {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(std::string_view charset) {
    const std::string name(charset);
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

}  // namespace

std::optional<std::string> ConvertCharset(std::string_view bytes, std::string_view from,
                                          std::string_view to) {
    const Converter source = OpenConverter(from);
    const Converter target = OpenConverter(to);
    if (!source || !target) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's own substitute is often the control character SUB, which a terminal hides.
    ucnv_setSubstChars(target.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    // At most 4 bytes a character in any set a terminal uses, plus a shift sequence.
    std::string out(bytes.size() * 4 + 8, '\0');
    char* write = out.data();
    const char* read = bytes.data();
    ucnv_convertEx(target.get(), source.get(), &write, out.data() + out.size(), &read,
                   bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

bool SameCharset(std::string_view a, std::string_view b) {
    const Converter first = OpenConverter(a);
    const Converter second = OpenConverter(b);
    if (!first || !second) return false;
    UErrorCode status = U_ZERO_ERROR;
    const char* nameA = ucnv_getName(first.get(), &status);
    const char* nameB = ucnv_getName(second.get(), &status);
    return U_SUCCESS(status) && std::strcmp(nameA, nameB) == 0;
}

}  // namespace quillet
