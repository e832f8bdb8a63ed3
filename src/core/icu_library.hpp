// SPDX-License-Identifier: GPL-3.0-or-later
// ICU's C functions for the few texts that need it (characters Windows-1252 lacks, declared
// character sets, case-folded search). The libraries are opened on first need rather than
// linked into the programs: a run whose texts the code page holds never loads ICU and its 30 MB
// of data, which would cost every start a few milliseconds (and more on Windows).
#pragma once

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include "core/shared_library.hpp"

namespace quillet {

// The ICU functions the core calls, with the types of their declarations.
struct IcuFunctions {
    decltype(&::ucnv_open) ucnv_open = nullptr;
    decltype(&::ucnv_close) ucnv_close = nullptr;
    decltype(&::ucnv_getName) ucnv_getName = nullptr;
    decltype(&::ucnv_setSubstChars) ucnv_setSubstChars = nullptr;
    decltype(&::ucnv_convertEx) ucnv_convertEx = nullptr;
    decltype(&::u_strFromUTF8WithSub) u_strFromUTF8WithSub = nullptr;
    decltype(&::u_strFoldCase) u_strFoldCase = nullptr;
    decltype(&::u_strFindFirst) u_strFindFirst = nullptr;
    decltype(&::u_hasBinaryProperty) u_hasBinaryProperty = nullptr;
    decltype(&::u_toupper) u_toupper = nullptr;
    decltype(&::unorm2_getNFCInstance) unorm2_getNFCInstance = nullptr;
    decltype(&::unorm2_normalize) unorm2_normalize = nullptr;
    decltype(&::utrans_openU) utrans_openU = nullptr;
    decltype(&::utrans_close) utrans_close = nullptr;
    decltype(&::utrans_transUChars) utrans_transUChars = nullptr;
    decltype(&::uloc_getDisplayCountry) uloc_getDisplayCountry = nullptr;
    decltype(&::u_strToUTF8) u_strToUTF8 = nullptr;
};

// ICU for as long as the object lives: Functions() is null when the libraries cannot be
// opened, and callers then do without (a "?" for a character, no conversion). Once opened, the
// libraries stay loaded for the rest of the run, so a later IcuLibrary costs a few look-ups.
// They are opened as SharedLibrary, by the file names of the platform.
class IcuLibrary {
public:
    IcuLibrary();

    // The functions, or nullptr when ICU could not be had.
    const IcuFunctions* Functions() const { return loaded_ ? &functions_ : nullptr; }

private:
    SharedLibrary common_;
    SharedLibrary i18n_;
    IcuFunctions functions_;
    bool loaded_ = false;
};

}  // namespace quillet
