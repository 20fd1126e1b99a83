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
