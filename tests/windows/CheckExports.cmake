# Checks the export table of a DLL, read with the target's objdump and demangled with its c++filt.
#
#   cmake -DOBJDUMP=... -DCXXFILT=... -DDLL=Scrivix.dll [-DEXPECTED=list.txt]
#         [-DCLASS_HEADERS=a.h|b.h -DCLASS_MACRO=KORVAT_API] [-DNAMES_FILE=out.txt]
#         -P CheckExports.cmake
#
# EXPECTED: a file with one demangled name a line ("LDPtfWriter::init(LBString*, bool, LBStatus*)");
#   "#" starts a comment. Every name must be exported.
# CLASS_HEADERS with CLASS_MACRO: every class declared "class <CLASS_MACRO> Name" in these headers
#   (paths joined by "|") must have exported members ("Name::...") or an exported vtable or type
#   information.
# Fails with the list of what is missing.

cmake_minimum_required(VERSION 3.21)

foreach(var OBJDUMP CXXFILT DLL)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CheckExports: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${DLL}")
  message(FATAL_ERROR "CheckExports: ${DLL} does not exist")
endif()

execute_process(COMMAND ${OBJDUMP} -p "${DLL}"
  OUTPUT_VARIABLE dump ERROR_VARIABLE dump_error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckExports: ${OBJDUMP} -p ${DLL} failed: ${dump_error}")
endif()

# The names follow "[Ordinal/Name Pointer] Table", one "\t[  n] name" line each, up to a blank line.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
if(start EQUAL -1)
  message(FATAL_ERROR "CheckExports: ${DLL} has no export table")
endif()
string(SUBSTRING "${dump}" ${start} -1 dump)
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
list(REMOVE_AT lines 0)
set(mangled "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[ \t]*\\[ *[0-9]+\\] +([^ \t]+)")
    break()
  endif()
  string(APPEND mangled "${CMAKE_MATCH_1}\n")
endforeach()
if(mangled STREQUAL "")
  message(FATAL_ERROR "CheckExports: ${DLL} exports nothing")
endif()

# The demangled names are left in NAMES_FILE (default <dll>.exports in the current folder); checks
# that run at the same time give each its own.
get_filename_component(dll_name "${DLL}" NAME)
if(DEFINED NAMES_FILE)
  set(names_file "${NAMES_FILE}")
else()
  set(names_file "${CMAKE_CURRENT_BINARY_DIR}/${dll_name}.exports")
endif()
file(WRITE "${names_file}" "${mangled}")
execute_process(COMMAND ${CXXFILT} INPUT_FILE "${names_file}"
  OUTPUT_VARIABLE demangled RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckExports: ${CXXFILT} failed")
endif()
file(WRITE "${names_file}" "${demangled}")
string(REPLACE ";" "\\;" demangled "${demangled}")
string(REPLACE "\n" ";" exports "${demangled}")
list(REMOVE_DUPLICATES exports)
list(LENGTH exports export_count)

set(missing "")
set(checked 0)

if(DEFINED EXPECTED)
  file(STRINGS "${EXPECTED}" wanted_lines ENCODING UTF-8)
  foreach(wanted IN LISTS wanted_lines)
    string(STRIP "${wanted}" wanted)
    if(wanted STREQUAL "" OR wanted MATCHES "^#")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    list(FIND exports "${wanted}" at)
    if(at EQUAL -1)
      list(APPEND missing "${wanted}")
    endif()
  endforeach()
endif()

if(DEFINED CLASS_HEADERS)
  string(REPLACE "|" ";" headers "${CLASS_HEADERS}")
  foreach(header IN LISTS headers)
    file(READ "${header}" text)
    string(REGEX MATCHALL "class[ \t]+${CLASS_MACRO}[ \t]+[A-Za-z_][A-Za-z_0-9]*" declarations "${text}")
    foreach(declaration IN LISTS declarations)
      string(REGEX REPLACE ".*[ \t]" "" class "${declaration}")
      math(EXPR checked "${checked} + 1")
      set(found FALSE)
      foreach(name IN LISTS exports)
        string(FIND "${name}" "${class}::" at)
        if(at EQUAL 0 OR name STREQUAL "vtable for ${class}" OR name STREQUAL "typeinfo for ${class}")
          set(found TRUE)
          break()
        endif()
      endforeach()
      if(NOT found)
        get_filename_component(header_name "${header}" NAME)
        list(APPEND missing "class ${class} (${header_name}): nothing exported")
      endif()
    endforeach()
  endforeach()
endif()

if(checked EQUAL 0)
  message(FATAL_ERROR "CheckExports: nothing to check for ${dll_name}")
endif()
if(missing)
  list(LENGTH missing missing_count)
  if(missing_count EQUAL checked)
    set(missing_count all)
  endif()
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "CheckExports: ${dll_name} lacks ${missing_count} of ${checked} exports:\n  ${missing_text}\n"
                      "(its ${export_count} exports, demangled, are in ${names_file})")
endif()
message(STATUS "CheckExports: ${dll_name} exports all ${checked} checked names (${export_count} exports)")
