# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest for the Windows build, compiled with the cross compiler from Debian's sources
# (package googletest): the machine's own GoogleTest libraries are Linux libraries.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own CMake names the targets GTest::gtest, GTest::gtest_main, GTest::gmock and
# GTest::gmock_main, as find_package(GTest) does on Linux.
