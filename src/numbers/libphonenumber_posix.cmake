# SPDX-License-Identifier: GPL-3.0-or-later
# libphonenumber from Debian (libphonenumber-dev): no CMake or pkg-config file of its own. The
# protobuf code its headers bring lands in the module, which therefore links protobuf too.
find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)
find_library(PROTOBUF_LIBRARY protobuf REQUIRED)
target_include_directories(quillet-numbers SYSTEM PRIVATE ${PHONENUMBER_INCLUDE_DIR})
target_link_libraries(quillet-numbers PRIVATE ${PHONENUMBER_LIBRARY} ${PROTOBUF_LIBRARY})
