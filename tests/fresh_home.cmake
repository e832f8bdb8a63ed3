# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DHOME_DIR=<folder> -P fresh_home.cmake
# Empties HOME_DIR and creates in it the home, config, cache, data and runtime folders that a
# test executable's tests are pointed at, one set for each test, so that no test reads or writes
# the user's own or another test's.
# The runtime folder is private to the user, as the XDG base directory rules require.
if(NOT HOME_DIR)
  message(FATAL_ERROR "HOME_DIR is not set")
endif()
file(REMOVE_RECURSE "${HOME_DIR}")
# The executable's own folders, and one set for each of its tests (HOME_DIR/0, /1, ...) when
# ctest left their count beside them.
set(homes "${HOME_DIR}")
if(EXISTS "${HOME_DIR}.tests")
  file(READ "${HOME_DIR}.tests" count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(n RANGE ${last})
      list(APPEND homes "${HOME_DIR}/${n}")
    endforeach()
  endif()
endif()
foreach(home IN LISTS homes)
  foreach(sub home config cache data runtime)
    file(MAKE_DIRECTORY "${home}/${sub}")
  endforeach()
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
