# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (preset "windows"): every program and test is written to one folder, bin/,
# together with the DLLs it loads, so that it runs from there under Wine as it does from the
# installed folder; the version resources of the two programs; the install rules of the
# program folder that scripts/windows/package.sh packs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
# The installed folder is flat, as Windows programs are: the .exe files beside their DLLs.
set(CMAKE_INSTALL_BINDIR .)

# quillet_version_resource(OUT_VAR FILE LANGUAGE DESCRIPTION): a .rc for FILE.exe.
function(quillet_version_resource out_var file language description)
  set(QUILLET_RC_FILE ${file})
  set(QUILLET_RC_LANGUAGE ${language})
  set(QUILLET_RC_DESCRIPTION ${description})
  set(QUILLET_RC_ICON ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/quillet.ico)
  set(rc ${PROJECT_BINARY_DIR}/generated/${file}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${rc} @ONLY)
  set(${out_var} ${rc} PARENT_SCOPE)
endfunction()
quillet_version_resource(QUILLET_APP_RC quillet 0413 "Quillet, telefoonlijsten van SPA922 en SPA502G")
quillet_version_resource(QUILLET_CLI_RC quillet-cli 0409 "Quillet command line")

# The DLLs the programs load: libcurl (opened at run time) and ICU from the cross-built prefix,
# Qt when it has been built, and the three MinGW runtime DLLs.
file(GLOB quillet_prefix_dlls ${QUILLET_WINDOWS_PREFIX}/bin/libcurl-4.dll
     ${QUILLET_WINDOWS_PREFIX}/bin/icuuc*.dll ${QUILLET_WINDOWS_PREFIX}/bin/icuin*.dll
     ${QUILLET_WINDOWS_PREFIX}/bin/icudt*.dll)
foreach(qt Core Gui Widgets)
  list(APPEND quillet_prefix_dlls ${QUILLET_WINDOWS_PREFIX}/bin/Qt6${qt}.dll)
endforeach()
list(FILTER quillet_prefix_dlls INCLUDE REGEX ".")
set(quillet_runtime_dlls
    /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll
    /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
set(quillet_program_dlls)
foreach(dll ${quillet_prefix_dlls} ${quillet_runtime_dlls})
  if(EXISTS ${dll})
    list(APPEND quillet_program_dlls ${dll})
  endif()
endforeach()
file(COPY ${quillet_program_dlls} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(FILES ${quillet_program_dlls} DESTINATION .)

# Qt's plugins and Dutch texts, found through qt.conf beside the programs.
set(quillet_qt_plugins ${QUILLET_WINDOWS_PREFIX}/plugins)
if(EXISTS ${quillet_qt_plugins}/platforms/qwindows.dll)
  file(COPY ${quillet_qt_plugins}/platforms/qwindows.dll
       DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/platforms)
  file(COPY ${quillet_qt_plugins}/styles/qwindowsvistastyle.dll
       DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/styles)
  file(COPY /usr/share/qt6/translations/qtbase_nl.qm
       DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations)
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  install(FILES ${quillet_qt_plugins}/platforms/qwindows.dll DESTINATION platforms)
  install(FILES ${quillet_qt_plugins}/styles/qwindowsvistastyle.dll DESTINATION styles)
  install(FILES /usr/share/qt6/translations/qtbase_nl.qm DESTINATION translations)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)
endif()
# The window's font, DejaVu Sans, which Windows lacks (the program adds it at start).
set(quillet_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(COPY ${quillet_fonts} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
install(FILES ${quillet_fonts} DESTINATION fonts)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION fonts
        RENAME DejaVu-copyright.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# The sample directory the README's first steps load.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/examples/kantoor.qlf DESTINATION examples)
# The Task Scheduler example, the counterpart of the systemd timer of the Debian package.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillet-addressbook.xml DESTINATION examples)
