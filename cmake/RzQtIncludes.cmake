# Refuses a source that includes a header of a Qt module its library does not
# link, spelt with the module's folder (<QtWidgets/QWidget>): Qt's include root
# is on every library's path, so such an include would otherwise build and let
# a widget-free library reach the widgets.
# Run as: cmake -DLIBRARY=name -DALLOWED=Core,Gui -DSOURCES_FILE=list -DSTAMP=file -P
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(READ ${SOURCES_FILE} _sources)
set(_bad "")
foreach(_file IN LISTS _sources)
  file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt[A-Za-z]+/")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "Qt([A-Za-z]+)/" _m "${_line}")
    if(NOT CMAKE_MATCH_1 IN_LIST ALLOWED)
      string(STRIP "${_line}" _line)
      string(APPEND _bad "\n  ${_file}: ${_line}")
    endif()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "${LIBRARY} links only Qt ${ALLOWED}; these includes reach further:${_bad}")
endif()
file(TOUCH ${STAMP})
