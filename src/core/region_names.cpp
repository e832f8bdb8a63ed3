// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/region_names.hpp"

#include <array>

#include "core/icu_library.hpp"

namespace quillet {

std::string RegionName(std::string_view region, std::string_view language) {
    const std::string code(region);
    const IcuLibrary icu;
    const IcuFunctions* f = icu.Functions();
    if (!f) return code;
    // A locale of no language in the region: its display country is the region's name.
    const std::string locale = "und_" + code;
    std::array<UChar, 128> name{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        f->uloc_getDisplayCountry(locale.c_str(), std::string(language).c_str(), name.data(),
                                  static_cast<int32_t>(name.size()), &status);
    // ICU answers with the code itself when its data has no name (U_USING_DEFAULT_WARNING).
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0) return code;
    std::array<char, 512> utf8{};
    int32_t written = 0;
    f->u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &written, name.data(), length,
                   &status);
    if (U_FAILURE(status)) return code;
    return std::string(utf8.data(), static_cast<std::size_t>(written));
}

}  // namespace quillet
