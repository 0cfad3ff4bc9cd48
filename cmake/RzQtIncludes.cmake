# The include check of one library's sources. It refuses
# - an include of a header of a Qt module the library does not link, spelt with
#   the module's folder (<QtWidgets/QWidget>): Qt's include root is on every
#   library's path, so such an include would otherwise build and let a
#   widget-free library reach the widgets;
# - an include spelt with a path that climbs out of the including file's folder
#   ("../CustomerGuard.h") or starts at the root: the compiler finds such a
#   file beside the source whatever the include path says, so a higher layer
#   would be reached. A header is included by its own name.
# Run as: cmake -DLIBRARY=name -DALLOWED=Core,Gui -DSOURCES_FILE=list -DSTAMP=file -P
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(READ ${SOURCES_FILE} _sources)
set(_bad "")
set(_climbing "")
foreach(_file IN LISTS _sources)
  file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt[A-Za-z]+/")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "Qt([A-Za-z]+)/" _m "${_line}")
    if(NOT CMAKE_MATCH_1 IN_LIST ALLOWED)
      string(STRIP "${_line}" _line)
      string(APPEND _bad "\n  ${_file}: ${_line}")
    endif()
  endforeach()
  file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](/|([^\">]*/)?\\.\\./)")
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    string(APPEND _climbing "\n  ${_file}: ${_line}")
  endforeach()
endforeach()
set(_why "")
if(_bad)
  string(APPEND _why "\n${LIBRARY} links only Qt ${ALLOWED}; these includes reach further:${_bad}")
endif()
if(_climbing)
  string(APPEND _why "\n${LIBRARY}: a header is included by its own name; these includes climb out of their folder:${_climbing}")
endif()
if(_why)
  message(FATAL_ERROR "${_why}")
endif()
file(TOUCH ${STAMP})
