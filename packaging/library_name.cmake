# SPDX-License-Identifier: GPL-3.0-or-later
# quillet_library_name(OUT_VAR FILE): the file name the dynamic loader opens for the library that
# FILE (what the linker would take: a .so, or a MinGW import library .dll.a) stands for. The
# libraries opened at run time (libcurl, ICU, libxml2, libldap) are opened by this name, so it
# always matches the library whose headers the build used: its soname on Linux
# ("libldap-2.5.so.0"), the DLL named in the import library on Windows ("libxml2-2.dll").
function(quillet_library_name out_var file)
  if(WIN32)
    execute_process(COMMAND ${CMAKE_DLLTOOL} -I ${file} OUTPUT_VARIABLE dump
                    RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(pattern "^([^\n]+\\.[dD][lL][lL])$")
  else()
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump
                    RESULT_VARIABLE status)
    set(pattern "SONAME +([^ \n]+)")
  endif()
  if(NOT status EQUAL 0 OR NOT dump MATCHES "${pattern}")
    message(FATAL_ERROR "cannot read the library name of ${file}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
