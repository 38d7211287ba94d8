# Installs the build into a fresh DESTDIR with the prefix /usr, as the
# Debian package does, and checks what arrives there. Run by CTest
# (install_tree); the -D arguments come from packaging/CMakeLists.txt.
cmake_minimum_required(VERSION 3.22)
set(root ${DESTDIR}/usr)
file(REMOVE_RECURSE ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  ${BINDIR}/wasserstoff
  ${DATADIR}/applications/${APP_ID}.desktop
  ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
  ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg
  ${DOCDIR}/COPYING)
foreach(size IN LISTS ICON_SIZES)
  list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${root} ${DESTDIR}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  string(REPLACE ";" "\n  " expected_lines "${expected}")
  message(FATAL_ERROR "Installed:\n  ${installed_lines}\nExpected:\n  ${expected_lines}")
endif()

# Each PNG is as large as its folder says (width and height in the IHDR).
foreach(size IN LISTS ICON_SIZES)
  set(png ${root}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  file(READ ${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
    message(FATAL_ERROR "${png}: not a ${size}x${size} PNG (${signature}, ${w}x${h})")
  endif()
endforeach()

# The desktop entry starts the installed program by name, without field
# codes, and names the installed icon; its action starts it for the
# projector.
file(STRINGS ${root}/${DATADIR}/applications/${APP_ID}.desktop entry ENCODING UTF-8)
foreach(line IN ITEMS "Exec=wasserstoff" "Icon=${APP_ID}" "Terminal=false" "Actions=projector;"
                      "Name[de]=Wasserstoff für den Beamer" "Exec=wasserstoff --zoom 1.5")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "desktop entry lacks the line ${line}")
  endif()
endforeach()

# The newest release in the metainfo is this version.
file(READ ${root}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "newest release in the metainfo is '${CMAKE_MATCH_1}', the project is ${VERSION}")
endif()

# The metainfo, the desktop entry it launches and the icon, as a tree.
if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli is missing: run scripts/deps.sh")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic ${DESTDIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out MATCHES "Validation was successful\\.")
  message(FATAL_ERROR "appstreamcli validate-tree:\n${out}")
endif()

# The installed program runs from its new place.
execute_process(COMMAND ${root}/${BINDIR}/wasserstoff --version
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out STREQUAL "wasserstoff ${VERSION}\n")
  message(FATAL_ERROR "installed wasserstoff --version: ${result} '${out}' ${err}")
endif()

# It carries its English texts: asked for English, it answers in English.
execute_process(COMMAND ${root}/${BINDIR}/wasserstoff --language en --help
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "^Usage: ")
  message(FATAL_ERROR "installed wasserstoff --language en --help: ${result} '${out}' ${err}")
endif()
