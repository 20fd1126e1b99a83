# Fails when a source reaches past its target's include path: a quoted include names a file of the
# include path by its bare name, and no include climbs out with ".." or names an absolute path.
#
#   cmake -DTARGET=name -DFILES=a.cpp|b.h -DSTAMP=file -P CheckIncludeScope.cmake
#
# FILES: the target's sources and headers, joined by "|". STAMP is touched when every one passes.

cmake_minimum_required(VERSION 3.21)

string(REPLACE "|" ";" files "${FILES}")
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(bad FALSE)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      if(CMAKE_MATCH_1 MATCHES "[/\\\\]")
        set(bad TRUE)
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      if(CMAKE_MATCH_1 MATCHES "(^|[/\\\\])\\.\\.([/\\\\]|$)" OR CMAKE_MATCH_1 MATCHES "^([/\\\\]|[A-Za-z]:)")
        set(bad TRUE)
      endif()
    endif()
    if(bad)
      string(STRIP "${line}" line)
      list(APPEND faults "${file}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${TARGET} includes past its include path:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
