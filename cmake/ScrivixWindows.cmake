# Windows builds: MinGW-w64 (cross, tests under Wine) and Visual Studio.
#
# Korvat.dll, Dravimo.dll and Scrivix.dll go beside the programs that load them, together with the
# MinGW C++ runtime, so that Windows' loader (and Wine's) finds everything in the program's folder.

# Before the libraries are defined: names and folders of the binaries.
macro(scrivix_windows_layout)
  if(WIN32)
    # Korvat.dll rather than libKorvat.dll: the host loads the libraries by their plain names.
    if(MINGW)
      set(CMAKE_SHARED_LIBRARY_PREFIX "")
    endif()
    if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
      set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    endif()
  endif()
endmacro()

# The MinGW C++ runtime. One shared runtime serves all three libraries and the host, as objects and
# their allocations cross the library boundaries. When the compiler does not know where its DLLs
# are, or SCRIVIX_MINGW_STATIC_RUNTIME asks for it, everything is linked statically instead.
function(scrivix_mingw_runtime)
  if(NOT MINGW)
    return()
  endif()
  option(SCRIVIX_MINGW_STATIC_RUNTIME "Link the MinGW C++ runtime statically instead of shipping its DLLs" OFF)
  set(names libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  if(SCRIVIX_MINGW_STATIC_RUNTIME)
    set(names)
  endif()
  set(found)
  foreach(name IN LISTS names)
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
      OUTPUT_VARIABLE path
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result)
    # The compiler echoes the bare name back when it has no such file.
    if(result EQUAL 0 AND IS_ABSOLUTE "${path}" AND EXISTS "${path}")
      get_filename_component(path "${path}" REALPATH)
      list(APPEND found ${path})
    else()
      message(STATUS "MinGW runtime: ${name} not found, linking the runtime statically")
      set(found)
      break()
    endif()
  endforeach()
  if(found)
    message(STATUS "MinGW runtime: shared, copied to ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    file(COPY ${found} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    install(FILES ${found} DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(SCRIVIX_MINGW_RUNTIME_DLLS ${found} CACHE INTERNAL "The MinGW runtime DLLs shipped with the build")
  else()
    message(STATUS "MinGW runtime: linked statically")
    add_link_options(-static)
    set(SCRIVIX_MINGW_RUNTIME_DLLS "" CACHE INTERNAL "The MinGW runtime DLLs shipped with the build")
  endif()
endfunction()

# GoogleTest built from source with the project's compiler (the cross build has no installed
# GoogleTest of its target). find_package(GTest) then finds these targets.
#   SCRIVIX_GTEST_SOURCE_DIR: GoogleTest's source tree, e.g. /usr/src/googletest
function(scrivix_gtest_from_source)
  if(NOT SCRIVIX_GTEST_SOURCE_DIR)
    return()
  endif()
  if(NOT EXISTS ${SCRIVIX_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "SCRIVIX_GTEST_SOURCE_DIR=${SCRIVIX_GTEST_SOURCE_DIR} holds no GoogleTest sources "
                        "(Debian: apt-get install googletest)")
  endif()
  if(CMAKE_VERSION VERSION_LESS 3.24)
    message(FATAL_ERROR "GoogleTest from source needs CMake 3.24 or later")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # The same C run time as the libraries under Visual Studio.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${SCRIVIX_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
    "# GoogleTest is built in this project from ${SCRIVIX_GTEST_SOURCE_DIR}: GTest::gtest, GTest::gtest_main,\n"
    "# GTest::gmock and GTest::gmock_main are its targets.\n"
    "set(GTest_FOUND TRUE)\n")
endfunction()
