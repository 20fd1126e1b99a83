# Checks that the DllMain of a DLL was compiled from the given source file.
#   cmake -DNM=... -DADDR2LINE=... -DDLL=Scrivix.dll -DSOURCE=ScrivixModule.cpp -P CheckDllMain.cmake
cmake_minimum_required(VERSION 3.21)

execute_process(COMMAND ${NM} "${DLL}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckDllMain: ${NM} ${DLL} failed")
endif()
if(NOT symbols MATCHES "(^|\n)([0-9a-fA-F]+) T DllMain\n")
  message(FATAL_ERROR "CheckDllMain: ${DLL} has no DllMain")
endif()
set(address ${CMAKE_MATCH_2})
execute_process(COMMAND ${ADDR2LINE} -e "${DLL}" 0x${address}
  OUTPUT_VARIABLE location OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
get_filename_component(source_name "${SOURCE}" NAME)
if(NOT result EQUAL 0 OR NOT location MATCHES "[/\\\\]${source_name}:[0-9]+")
  message(FATAL_ERROR "CheckDllMain: DllMain of ${DLL} is at ${location}, not in ${source_name}")
endif()
message(STATUS "CheckDllMain: DllMain of ${DLL} is at ${location}")
