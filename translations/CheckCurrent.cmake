# The English translation is complete and current: lupdate run over the
# program's sources into a copy changes nothing, and no entry is unfinished,
# vanished or obsolete. Run by CTest (translations_current); the -D
# arguments come from tests/CMakeLists.txt.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS} ${copy})
string(REPLACE ";" "\n" list "${SOURCES}")
file(WRITE ${WORK}/sources.lst "${list}\n")
string(REPLACE "|" ";" options "${OPTIONS}")
execute_process(COMMAND ${LUPDATE} @${WORK}/sources.lst -ts ${copy} ${options}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${out}")
endif()
file(READ ${TS} kept)
file(READ ${copy} updated)
if(NOT kept STREQUAL updated)
  message(FATAL_ERROR "${TS} is behind the code's texts: run `cmake --build build --target update_translations`, "
                      "translate what is new and commit it.\n${out}")
endif()
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\"" open "${kept}")
if(open)
  string(REPLACE ";" "\n" open "${open}")
  message(FATAL_ERROR "${TS} has entries without a finished translation:\n${open}")
endif()
message(STATUS "${name}: current and complete")
