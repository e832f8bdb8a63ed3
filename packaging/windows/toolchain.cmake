# SPDX-License-Identifier: GPL-3.0-or-later
# The toolchain file of the "windows" preset: the MinGW-w64 toolchain file that
# scripts/windows/toolchain.sh wrote beside its cache, whose root path holds the cross-built
# Qt, libcurl and ICU; and Wine as the emulator that runs the tests.
get_filename_component(quillet_source ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
execute_process(COMMAND ${quillet_source}/scripts/windows/toolchain.sh --prefix
                OUTPUT_VARIABLE QUILLET_WINDOWS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(quillet_cache ${QUILLET_WINDOWS_PREFIX} DIRECTORY)
if(NOT EXISTS ${quillet_cache}/mingw.cmake)
  message(FATAL_ERROR "The Windows toolchain is not built (${quillet_cache}): "
                      "run scripts/windows/toolchain.sh (10 to 35 minutes the first time)")
endif()
if(NOT EXISTS ${quillet_cache}/stamps/complete)
  # libcurl, ICU and Qt are built one after the other: what is there can be built already.
  message(WARNING "The Windows toolchain is not complete (${quillet_cache}): "
                  "run scripts/windows/toolchain.sh")
endif()
include(${quillet_cache}/mingw.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${quillet_source}/scripts/windows/wine-run.sh)
# Whatever pkg-config finds must come from the cross-built prefix, never from this machine.
set(ENV{PKG_CONFIG_LIBDIR} ${QUILLET_WINDOWS_PREFIX}/lib/pkgconfig)
