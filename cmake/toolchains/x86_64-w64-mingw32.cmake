# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix), the posix
# thread model compilers. Test executables run under Wine's 64-bit loader, so that ctest in the
# build folder runs each of them as a Windows program.
#
#   cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
#
# SCRIVIX_WINE (cache or environment) names another loader; empty leaves tests unrunnable here.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SCRIVIX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SCRIVIX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SCRIVIX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SCRIVIX_MINGW_TRIPLET}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${SCRIVIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine's 64-bit loader runs the programs directly; /usr/bin/wine is a wrapper script that picks a
# loader and is not needed here.
if(NOT DEFINED SCRIVIX_WINE)
  if(DEFINED ENV{SCRIVIX_WINE})
    set(SCRIVIX_WINE "$ENV{SCRIVIX_WINE}")
  elseif(EXISTS /usr/lib/wine/wine64)
    set(SCRIVIX_WINE /usr/lib/wine/wine64)
  else()
    find_program(SCRIVIX_WINE_PROGRAM NAMES wine64 wine)
    if(SCRIVIX_WINE_PROGRAM)
      set(SCRIVIX_WINE ${SCRIVIX_WINE_PROGRAM})
    else()
      set(SCRIVIX_WINE "")
    endif()
  endif()
  set(SCRIVIX_WINE "${SCRIVIX_WINE}" CACHE FILEPATH "Loader that runs the Windows test programs")
endif()
if(SCRIVIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SCRIVIX_WINE})
endif()
