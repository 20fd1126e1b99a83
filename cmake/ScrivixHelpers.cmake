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

# One GoogleTest executable, its tests discovered by ctest.
#   scrivix_add_gtest(NAME name SOURCES a.cpp b.cpp [LIBS lib...])
function(scrivix_add_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE scrivix_test_support GTest::gtest_main ${ARG_LIBS})
  scrivix_set_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SCRIVIX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
