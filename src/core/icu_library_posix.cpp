// SPDX-License-Identifier: GPL-3.0-or-later
// ICU opened at run time on first need. Its C functions carry the library's version in their
// names ("ucnv_open_72"), which the headers' renaming macros give.
#include "core/icu_library.hpp"
#include "core/shared_library.hpp"

#define QUILLET_NAME_TEXT(name) #name
// The versioned name of an ICU function: the macro expands to it before it becomes text.
#define QUILLET_ICU_SYMBOL(name) QUILLET_NAME_TEXT(name)
#define QUILLET_MAJOR_TEXT(major) QUILLET_NAME_TEXT(major)

namespace quillet {
namespace {

constexpr const char* kCommon = "libicuuc.so." QUILLET_MAJOR_TEXT(U_ICU_VERSION_MAJOR_NUM);
constexpr const char* kI18n = "libicui18n.so." QUILLET_MAJOR_TEXT(U_ICU_VERSION_MAJOR_NUM);

}  // namespace

struct IcuLibrary::Handles {
    SharedLibrary common{kCommon};
    SharedLibrary i18n{kI18n};
};

IcuLibrary::IcuLibrary() : handles_(std::make_unique<Handles>()) {
    SharedLibrary& uc = handles_->common;
    SharedLibrary& in = handles_->i18n;
    if (!uc.Loaded() || !in.Loaded()) return;
    IcuFunctions& f = functions_;
#define QUILLET_RESOLVE(library, name) library.Resolve(QUILLET_ICU_SYMBOL(name), f.name)
    loaded_ = QUILLET_RESOLVE(uc, ucnv_open) && QUILLET_RESOLVE(uc, ucnv_close) &&
              QUILLET_RESOLVE(uc, ucnv_getName) && QUILLET_RESOLVE(uc, ucnv_setSubstChars) &&
              QUILLET_RESOLVE(uc, ucnv_convertEx) && QUILLET_RESOLVE(uc, u_strFromUTF8WithSub) &&
              QUILLET_RESOLVE(uc, u_strFoldCase) && QUILLET_RESOLVE(uc, u_strFindFirst) &&
              QUILLET_RESOLVE(uc, unorm2_getNFCInstance) && QUILLET_RESOLVE(uc, unorm2_normalize) &&
              QUILLET_RESOLVE(in, utrans_openU) && QUILLET_RESOLVE(in, utrans_close) &&
              QUILLET_RESOLVE(in, utrans_transUChars);
#undef QUILLET_RESOLVE
}

IcuLibrary::~IcuLibrary() = default;

}  // namespace quillet
