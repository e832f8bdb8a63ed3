// SPDX-License-Identifier: GPL-3.0-or-later
// ICU linked into the program, for platforms without a loader file of their own: the
// functions are those the linker found.
#include "core/icu_library.hpp"

namespace quillet {

struct IcuLibrary::Handles {};

IcuLibrary::IcuLibrary() : loaded_(true) {
    functions_ = {&::ucnv_open,          &::ucnv_close,     &::ucnv_getName,
                  &::ucnv_setSubstChars, &::ucnv_convertEx, &::u_strFromUTF8WithSub,
                  &::u_strFoldCase,      &::u_strFindFirst, &::unorm2_getNFCInstance,
                  &::unorm2_normalize,   &::utrans_openU,   &::utrans_close,
                  &::utrans_transUChars};
}

IcuLibrary::~IcuLibrary() = default;

}  // namespace quillet
