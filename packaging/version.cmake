# SPDX-License-Identifier: GPL-3.0-or-later
# The version of project() as a generated header, for the programs' --version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillet_version.hpp.in
               ${PROJECT_BINARY_DIR}/generated/quillet_version.hpp @ONLY)
add_library(quillet_version INTERFACE)
target_include_directories(quillet_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
