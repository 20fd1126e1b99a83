include(GenerateExportHeader)
include(GNUInstallDirs)

# Warnings are errors on every compiler the library is built with.
function(scrivix_set_warnings target)
  if(MSVC)
    # C4251: the exported classes keep standard-library members privately; the libraries and the
    # host are built with one compiler and one run time, so the members' layout is shared.
    target_compile_options(${target} PRIVATE /W4 /WX /utf-8 /permissive- /wd4251)
    # getenv, fopen and the like are used as the standard defines them.
    target_compile_definitions(${target} PRIVATE _CRT_SECURE_NO_WARNINGS)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  endif()
endfunction()

# A shared library's calls of its own exported functions go straight to them, and may be inlined:
# nothing outside the library stands in for them (ELF would otherwise let another module interpose
# every exported function, so that each such call goes through the procedure linkage table).
function(scrivix_bind_own_calls target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    if(NOT WIN32 AND NOT APPLE)
      target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
    endif()
  endif()
endfunction()

# Calls of target into other shared libraries load the function's address from the global offset
# table, one jump fewer than through the procedure linkage table; the loader binds them at start.
function(scrivix_call_other_libraries_directly target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32 AND NOT APPLE)
    target_compile_options(${target} PRIVATE -fno-plt)
  endif()
endfunction()

# One of the project's shared libraries, as the host loads it:
#   scrivix_add_shared_library(target OUTPUT_NAME Name BASE_NAME BASE SOURCES a.cpp a.h ...
#                              INCLUDE_DIRS folder ...)
# gives the target and its ALIAS Scrivix::target; the export header <Name>Export.h with its one macro
# BASE_API, generated into include/ of the build; the include folders of the build (the given ones,
# then that of the export headers) and of the installed package (include/scrivix); the file name
# Name with the project's version and its major version as the SOVERSION; the warnings; its own calls
# bound within it.
function(scrivix_add_shared_library target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;BASE_NAME" "SOURCES;INCLUDE_DIRS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  add_library(Scrivix::${target} ALIAS ${target})
  generate_export_header(${target}
    BASE_NAME ${ARG_BASE_NAME}
    EXPORT_MACRO_NAME ${ARG_BASE_NAME}_API
    EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/include/${ARG_OUTPUT_NAME}Export.h)
  list(TRANSFORM ARG_INCLUDE_DIRS PREPEND "$<BUILD_INTERFACE:")
  list(TRANSFORM ARG_INCLUDE_DIRS APPEND ">")
  target_include_directories(${target} PUBLIC
    ${ARG_INCLUDE_DIRS}
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/scrivix>)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  scrivix_set_warnings(${target})
  scrivix_bind_own_calls(${target})
endfunction()

# The sources of target reach only what its include path holds: every build that compiles them first
# checks that none includes by a path of its own (cmake/CheckIncludeScope.cmake), which would climb
# past the include directories that keep the writers and the host libraries apart.
function(scrivix_check_include_scope target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(files)
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} ABSOLUTE BASE_DIR ${folder})
    list(APPEND files ${file})
  endforeach()
  list(JOIN files "|" joined)
  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckIncludeScope.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.include-scope)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTARGET=${target} "-DFILES=${joined}" -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_include_scope DEPENDS ${stamp})
  add_dependencies(${target} ${target}_include_scope)
endfunction()

# SCRIVIX_SANITIZE=address,undefined instruments every target of the build.
function(scrivix_apply_sanitizers)
  if(SCRIVIX_SANITIZE AND NOT MSVC)
    set(flags -fsanitize=${SCRIVIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${flags})
    add_link_options(${flags})
  endif()
endfunction()

# An executable that starts the programs RUNS names (or that add_dependencies on NAME names later):
# they are built before it, but only its link waits for them. Its sources compile as the object
# library NAME_objects, which takes the sources, libraries and definitions added later, so that they
# compile beside the programs, not after them.
#   scrivix_add_executable_that_runs(name SOURCES a.cpp b.cpp [RUNS target...])
function(scrivix_add_executable_that_runs name)
  cmake_parse_arguments(ARG "" "" "SOURCES;RUNS" ${ARGN})
  add_library(${name}_objects OBJECT ${ARG_SOURCES})
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${name}_objects)
  if(ARG_RUNS)
    add_dependencies(${name} ${ARG_RUNS})
  endif()
endfunction()

# One GoogleTest executable, its tests discovered by ctest.
#   scrivix_add_gtest(NAME name SOURCES a.cpp b.cpp [LIBS lib...] [DEFINITIONS def...] [RUNS target...])
# RUNS names the programs that the tests start (scrivix_add_executable_that_runs).
function(scrivix_add_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;DEFINITIONS;RUNS" ${ARGN})
  if(ARG_RUNS)
    scrivix_add_executable_that_runs(${ARG_NAME} SOURCES ${ARG_SOURCES} RUNS ${ARG_RUNS})
    set(objects ${ARG_NAME}_objects)
    target_link_libraries(${objects} PUBLIC scrivix_test_support GTest::gtest_main ${ARG_LIBS})
  else()
    set(objects ${ARG_NAME})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE scrivix_test_support GTest::gtest_main ${ARG_LIBS})
  endif()
  target_compile_definitions(${objects} PRIVATE ${ARG_DEFINITIONS})
  scrivix_set_warnings(${objects})
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SCRIVIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
