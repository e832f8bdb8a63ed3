# SPDX-License-Identifier: GPL-3.0-or-later
# libphonenumber as scripts/windows/toolchain.sh builds it: static, with protobuf's lite runtime
# and abseil static too, on the toolchain's ICU (with its regular expressions). The module is
# the one DLL that carries them.
find_package(absl CONFIG REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
find_library(PHONENUMBER_LIBRARY NAMES libphonenumber.a phonenumber REQUIRED)
find_library(PROTOBUF_LITE_LIBRARY NAMES libprotobuf-lite.a protobuf-lite REQUIRED)
# The library was built with std::mutex for its locks; its headers must agree.
target_compile_definitions(quillet-numbers PRIVATE I18N_PHONENUMBERS_USE_STDMUTEX)
target_include_directories(quillet-numbers SYSTEM PRIVATE ${PHONENUMBER_INCLUDE_DIR})
target_link_libraries(quillet-numbers PRIVATE ${PHONENUMBER_LIBRARY} ${PROTOBUF_LITE_LIBRARY}
  absl::node_hash_set absl::strings absl::synchronization ICU::uc ICU::i18n dbghelp atomic)
target_sources(quillet-numbers PRIVATE ${CMAKE_CURRENT_LIST_DIR}/number_plan.def)
