# SPDX-License-Identifier: GPL-3.0-or-later
# Everything a desktop installation holds besides the programs, and the Debian package built
# from it: `cpack` in the release build directory writes quillet_<version>_amd64.deb.
set(QUILLET_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUILLET_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

if(TARGET quillet-phone-sim)
  install(TARGETS quillet-phone-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Icons in the hicolor theme: the sizes menus and launchers ask for, and the drawing itself.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${QUILLET_PACKAGING_DIR}/icons/quillet-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quillet.png)
endforeach()
install(FILES ${QUILLET_PACKAGING_DIR}/icons/quillet.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${QUILLET_PACKAGING_DIR}/org.example.Quillet.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUILLET_PACKAGING_DIR}/bash-completion/quillet-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Manual pages from their scdoc sources, hyphens in names kept from line breaks, compressed as
# Debian keeps them (-n: no name or time stamp in the gzip header, so the same page gives the
# same bytes).
find_program(QUILLET_SCDOC scdoc)
if(QUILLET_SCDOC)
  set(pages)
  foreach(page quillet quillet-cli quillet-phone-sim)
    set(source ${QUILLET_PACKAGING_DIR}/man/${page}.1.scd)
    set(output ${QUILLET_PACKAGING_OUT}/man/${page}.1.gz)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLET_PACKAGING_OUT}/man
      COMMAND sh -c "\"$0\" < \"$1\" | sed -f \"$3\" | gzip -9n > \"$2\"" ${QUILLET_SCDOC}
              ${source} ${output} ${QUILLET_PACKAGING_DIR}/man/whole-words.sed
      DEPENDS ${source} ${QUILLET_PACKAGING_DIR}/man/whole-words.sed
      COMMENT "Manual page ${page}(1)"
      VERBATIM)
    list(APPEND pages ${output})
  endforeach()
  add_custom_target(quillet_man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "scdoc not found: the manual pages are not built")
endif()

# The package's own documentation: licence terms and the changes (changelog.gz, as lintian
# names it for a package whose version has no Debian revision).
add_custom_command(
  OUTPUT ${QUILLET_PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLET_PACKAGING_OUT}
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${QUILLET_PACKAGING_DIR}/changelog
          ${QUILLET_PACKAGING_OUT}/changelog.gz
  DEPENDS ${QUILLET_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(quillet_changelog ALL DEPENDS ${QUILLET_PACKAGING_OUT}/changelog.gz)
install(FILES ${QUILLET_PACKAGING_DIR}/copyright ${QUILLET_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillet)
# A systemd user timer that imports an address book and writes it to the telephones hourly, and
# a sample directory for trying the program with the simulated telephone.
install(FILES ${QUILLET_PACKAGING_DIR}/systemd/quillet-addressbook.service
              ${QUILLET_PACKAGING_DIR}/systemd/quillet-addressbook.timer
              ${QUILLET_PACKAGING_DIR}/examples/kantoor.qlf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillet/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillet")
set(CPACK_PACKAGE_CONTACT "Quillet maintainers <quillet@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "directory editor for SPA922 and SPA 502G IP telephones")
# The long description, wrapped as dpkg shows it (lines under 80 columns).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quillet edits the 100-entry personal directory of SPA922 and SPA 502G\n"
       "series IP telephones over HTTP, through the telephone's own web pages.\n"
       "It fetches the directory into a grid, writes it back, keeps it in a plain\n"
       "text file, and imports and exports contacts as vCard and CSV.\n"
       ".\n"
       "quillet-cli runs the same steps from a shell, also on many telephones at\n"
       "once; quillet-phone-sim is a simulated telephone for trying both without\n"
       "a real one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The phone link opens libcurl.so.4 with dlopen when the first request starts, the core opens
# ICU's libraries of the version it was built with on first need, and the address-book import
# opens libxml2 and libldap, so dpkg-shlibdeps cannot see them in the programs' ELF headers:
# those dependencies are named here (libldap's package is the one that holds its soname).
find_package(ICU REQUIRED COMPONENTS uc)
string(REGEX MATCH "^[0-9]+" QUILLET_ICU_MAJOR "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 (>= 7.88), libicu${QUILLET_ICU_MAJOR}, libxml2 (>= 2.9)")
if(QUILLET_LDAP_LIBRARY_PATH)
  file(REAL_PATH ${QUILLET_LDAP_LIBRARY_PATH} ldap_real_path)
  execute_process(COMMAND dpkg-query -S ${ldap_real_path} OUTPUT_VARIABLE ldap_owner
                  RESULT_VARIABLE ldap_query ERROR_QUIET)
  if(NOT ldap_query EQUAL 0 OR NOT ldap_owner MATCHES "^([^:]+)")
    message(FATAL_ERROR "no Debian package holds ${ldap_real_path}")
  endif()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
