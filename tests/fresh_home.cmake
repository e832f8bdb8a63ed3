# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DHOME_DIR=<folder> -P fresh_home.cmake
# Empties HOME_DIR and creates in it the home, config, cache, data and runtime folders that a
# test executable's tests are pointed at, so that no test reads or writes the user's own.
# The runtime folder is private to the user, as the XDG base directory rules require.
if(NOT HOME_DIR)
  message(FATAL_ERROR "HOME_DIR is not set")
endif()
file(REMOVE_RECURSE "${HOME_DIR}")
foreach(sub home config cache data runtime)
  file(MAKE_DIRECTORY "${HOME_DIR}/${sub}")
endforeach()
file(CHMOD "${HOME_DIR}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
