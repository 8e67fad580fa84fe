# Refuses a core that reaches a window system: no source under FOLDER may include a Qt header
# or windows.h (in any letter case), directly. Run as `cmake -DFOLDER=<dir> [-DSTAMP=<file>] -P`.
# The core compiles without Qt's include path anyway; this also catches windows.h, which the
# Windows compiler would find, and names the file and line.
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(offences "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    string(TOLOWER "${line}" lower)
    if(line MATCHES "[<\"](Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/[^>\"]*)[>\"]" OR lower MATCHES "[<\"/](windows|q[a-z0-9_]*)\\.h[>\"]")
      string(APPEND offences "  ${file}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "The core must not include Qt or windows.h:\n${offences}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
