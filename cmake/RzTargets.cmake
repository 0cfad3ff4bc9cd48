# A header added after the first build must still reach moc: when the folder's
# file list changes, drop the moc step's stamp so that it runs again.
function(rz_autogen_on_new_files name files)
  set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.files)
  set(_old "")
  if(EXISTS ${_list_file})
    file(READ ${_list_file} _old)
  endif()
  if(NOT _old STREQUAL "${files}")
    file(WRITE ${_list_file} "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# Every folder under src/ is one static library built from the sources it holds;
# every folder under tests/ is one GoogleTest program run by ctest.
# A library may keep its sources in subfolders of one kind each; a subfolder with
# a CMakeLists.txt of its own is a library of its own (a lower layer) and is left
# out. A library's include path is its own folder and subfolders and nothing
# above them, and it passes them on to what links it: a header is included by its
# own name, and an include of a higher layer does not build.
function(rz_library name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_inc ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB _subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_d IN LISTS _subdirs)
    if(NOT IS_DIRECTORY ${_d})
      continue()
    endif()
    if(EXISTS ${_d}/CMakeLists.txt)
      list(FILTER _src EXCLUDE REGEX "^${_d}/")
    else()
      list(APPEND _inc ${_d})
    endif()
  endforeach()
  if(NOT _src)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_inc})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${_src})
  rz_autogen_on_new_files(${name} "${_src}")
  target_include_directories(${name} PUBLIC ${_inc})
  target_link_libraries(${name} PUBLIC ${ARGN})
  rz_check_qt_includes(${name} "${_src}" ${ARGN})
endfunction()

# The Qt modules a library may include from: those it links, what they stand
# on, and those of the libraries of ours it links (kept as RZ_QT_MODULES).
set(RZ_QT_MODULES_Gui Gui)
set(RZ_QT_MODULES_Widgets Gui Widgets)
set(RZ_QT_MODULES_PrintSupport Gui Widgets PrintSupport)
set(RZ_QT_MODULES_Multimedia Gui Network Multimedia)
set(RZ_QT_MODULES_MultimediaWidgets Gui Widgets Network Multimedia MultimediaWidgets)

# A fully qualified include (<QtWidgets/QWidget>) finds Qt's headers from the
# include root that every Qt library brings, so the include path alone does not
# keep a widget-free library free of widgets: a check over its sources refuses
# an include from a module it does not link, at every build where one changes.
function(rz_check_qt_includes name sources)
  set(_allowed Core)
  foreach(_lib IN LISTS ARGN)
    if(_lib MATCHES "^Qt6::(.+)$")
      list(APPEND _allowed ${CMAKE_MATCH_1} ${RZ_QT_MODULES_${CMAKE_MATCH_1}})
    elseif(TARGET ${_lib})
      get_target_property(_theirs ${_lib} RZ_QT_MODULES)
      if(_theirs)
        list(APPEND _allowed ${_theirs})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _allowed)
  set_target_properties(${name} PROPERTIES RZ_QT_MODULES "${_allowed}")
  # Lists reach the script through a file and commas: a command line would
  # split them at their semicolons.
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${name}.qtsources)
  file(CONFIGURE OUTPUT ${_list} CONTENT "${sources}")
  string(REPLACE ";" "," _allowed_arg "${_allowed}")
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.qtincludes)
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${name} -DALLOWED=${_allowed_arg} -DSOURCES_FILE=${_list} -DSTAMP=${_stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/RzQtIncludes.cmake
    DEPENDS ${sources} ${_list} ${CMAKE_SOURCE_DIR}/cmake/RzQtIncludes.cmake
    COMMENT "Checking the Qt includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_qtincludes DEPENDS ${_stamp})
  add_dependencies(${name} ${name}_qtincludes)
endfunction()

function(rz_test_program name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src} ${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp)
  rz_autogen_on_new_files(${name} "${_src}")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # A test program started by hand finds the built menu and pictures as ctest's do.
  target_compile_definitions(${name} PRIVATE RZ_TEST_ASSET_DIR="${RZ_ASSET_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    # One variable only: the test discovery splits a list of them apart, and the
    # shared test main already chooses the offscreen platform.
    PROPERTIES ENVIRONMENT "REZAVUVIR_ASSET_DIR=${RZ_ASSET_DIR}"
               TIMEOUT 300)
endfunction()

# bench/, tools/ and data/: each subfolder with a CMakeLists.txt is one program.
function(rz_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_d IN LISTS _dirs)
    if(IS_DIRECTORY ${_d} AND EXISTS ${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endfunction()

# A program that draws assets at build time into a folder beside the executable,
# run again whenever it changes:
# rz_asset_generator(TARGET PROGRAM FOLDER COMMENT sources...), where TARGET is
# what other targets depend on.
function(rz_asset_generator target program folder comment)
  add_executable(${program} ${ARGN})
  target_link_libraries(${program} PRIVATE rz_platform Qt6::Gui)
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(
    OUTPUT ${_stamp}
    COMMAND ${program} ${RZ_ASSET_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${program}
    COMMENT "${comment}")
  add_custom_target(${target} ALL DEPENDS ${_stamp})
endfunction()

# The folders of every program this build makes, below `dir`, appended to the
# list named `out` (as $<TARGET_FILE_DIR:...> expressions).
function(rz_program_dirs dir out)
  set(_dirs ${${out}})
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      list(APPEND _dirs "$<TARGET_FILE_DIR:${_t}>")
    endif()
  endforeach()
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subs)
    rz_program_dirs(${_sub} _dirs)
  endforeach()
  set(${out} ${_dirs} PARENT_SCOPE)
endfunction()

# Writes `header` with kRzProgramDirs, the folders of every program of this
# build (called once all of them are defined).
function(rz_write_program_dirs header)
  set(_dirs)
  rz_program_dirs(${CMAKE_SOURCE_DIR} _dirs)
  set(_lines)
  foreach(_d IN LISTS _dirs)
    string(APPEND _lines "    R\"rz(${_d})rz\",\n")
  endforeach()
  file(GENERATE OUTPUT ${header}
       CONTENT "#pragma once\n// Generated by CMake: the folders of the build tree's programs.\ninline const char *const kRzProgramDirs[] = {\n${_lines}};\n")
endfunction()
