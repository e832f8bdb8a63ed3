# SPDX-License-Identifier: GPL-3.0-or-later
# Release builds on Debian get Debian's hardening flags, as a package build would: fortified
# library calls, the stack protector, read-only relocations and immediate binding. The flags
# come from dpkg-buildflags with every hardening feature on; its -g and -O2 are left out, so
# the build type keeps its own optimisation and the package its stripped programs.
option(QUILLET_HARDENING "Release builds use dpkg-buildflags' hardening flags" ON)

if(QUILLET_HARDENING AND CMAKE_BUILD_TYPE STREQUAL "Release"
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  find_program(QUILLET_DPKG_BUILDFLAGS dpkg-buildflags)
  if(QUILLET_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${QUILLET_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
      message(STATUS "Hardening ${kind}: ${flags}")
    endforeach()
  else()
    message(WARNING "dpkg-buildflags not found: release build without Debian's hardening flags")
  endif()
endif()
