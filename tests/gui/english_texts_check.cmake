# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a window text has no English translation: lupdate reads the window's sources into
# a copy of translations/quillet_en.ts; a text it adds is unfinished there.
#   cmake -DLUPDATE=... -DSOURCE_DIR=... -DWORK=... -P english_texts_check.cmake
file(MAKE_DIRECTORY ${WORK})
configure_file(${SOURCE_DIR}/translations/quillet_en.ts ${WORK}/quillet_en.ts COPYONLY)
execute_process(
  COMMAND ${LUPDATE} -I ${SOURCE_DIR}/src ${SOURCE_DIR}/src/app -ts ${WORK}/quillet_en.ts
          -source-language nl -target-language en -no-obsolete -locations none
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${errors}")
endif()
file(READ ${WORK}/quillet_en.ts ts)
# A translator's comment may stand between a text and its translation.
string(REGEX MATCHALL
       "<source>[^<]*</source>([ \n]*<[a-z]*comment>[^<]*</[a-z]*comment>)*[ \n]*<translation type=\"unfinished\""
       missing "${ts}")
if(missing)
  string(REGEX REPLACE "([ \n]*<[a-z]*comment>[^<]*</[a-z]*comment>)*[ \n]*<translation type=\"unfinished\""
                       "" missing "${missing}")
  message(FATAL_ERROR "Window texts without an English translation in translations/quillet_en.ts "
                      "(run lupdate as this check does, then translate them):\n${missing}")
endif()
