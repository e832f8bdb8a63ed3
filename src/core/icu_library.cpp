// SPDX-License-Identifier: GPL-3.0-or-later
// ICU opened at run time on first need. Its C functions carry the library's version in their
// names ("ucnv_open_72"), which the headers' renaming macros give; the libraries' file names
// ("libicuuc.so.72", "icuuc72.dll") come from the build, for the platform and the same version.
#include "core/icu_library.hpp"

#define QUILLET_NAME_TEXT(name) #name
// The versioned name of an ICU function: the macro expands to it before it becomes text.
#define QUILLET_ICU_SYMBOL(name) QUILLET_NAME_TEXT(name)

static_assert(QUILLET_ICU_MAJOR == U_ICU_VERSION_MAJOR_NUM,
              "ICU's libraries and headers are of different versions");

namespace quillet {

IcuLibrary::IcuLibrary() : common_(QUILLET_ICU_COMMON_LIBRARY), i18n_(QUILLET_ICU_I18N_LIBRARY) {
    SharedLibrary& uc = common_;
    SharedLibrary& in = i18n_;
    if (!uc.Loaded() || !in.Loaded()) return;
    IcuFunctions& f = functions_;
#define QUILLET_RESOLVE(library, name) library.Resolve(QUILLET_ICU_SYMBOL(name), f.name)
    loaded_ = QUILLET_RESOLVE(uc, ucnv_open) && QUILLET_RESOLVE(uc, ucnv_close) &&
              QUILLET_RESOLVE(uc, ucnv_getName) && QUILLET_RESOLVE(uc, ucnv_setSubstChars) &&
              QUILLET_RESOLVE(uc, ucnv_convertEx) && QUILLET_RESOLVE(uc, u_strFromUTF8WithSub) &&
              QUILLET_RESOLVE(uc, u_strFoldCase) && QUILLET_RESOLVE(uc, u_strFindFirst) &&
              QUILLET_RESOLVE(uc, u_hasBinaryProperty) && QUILLET_RESOLVE(uc, u_toupper) &&
              QUILLET_RESOLVE(uc, unorm2_getNFCInstance) && QUILLET_RESOLVE(uc, unorm2_normalize) &&
              QUILLET_RESOLVE(in, utrans_openU) && QUILLET_RESOLVE(in, utrans_close) &&
              QUILLET_RESOLVE(in, utrans_transUChars) &&
              QUILLET_RESOLVE(uc, uloc_getDisplayCountry) && QUILLET_RESOLVE(uc, u_strToUTF8);
#undef QUILLET_RESOLVE
}

}  // namespace quillet
