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
