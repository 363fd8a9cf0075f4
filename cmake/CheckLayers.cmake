# Run as `cmake -DSOURCE_DIR=... -P CheckLayers.cmake` (a test of the tree):
# every #include "room/..." of a room's files must name the room itself or
# one of the rooms below it; only the terminal room includes the curses
# headers, and only the bottom floor (platform/) includes termios, the
# pseudo-terminal and the process headers. Fails with one line per include
# that breaks the rule.

cmake_minimum_required(VERSION 3.20)

# The bottom floor's rooms are named by their folder below platform/.
set(allowed_platform/text platform/text)
set(allowed_platform/process platform/text platform/process)
set(allowed_platform/files platform/text platform/process platform/files)
set(allowed_platform/keys platform/text platform/keys)
set(allowed_platform/terminal platform/text platform/process platform/keys platform/terminal)
set(floor platform/text platform/process platform/files platform/keys platform/terminal)
set(allowed_toolkit ${floor} toolkit)
set(allowed_colours ${floor} toolkit colours)
set(allowed_settings platform/text platform/process platform/files settings)
set(allowed_generator platform/text platform/process platform/files settings generator)
set(allowed_viewer platform/text platform/process platform/files generator viewer)
set(allowed_shell ${floor} toolkit colours settings generator viewer shell)
set(allowed_styleeditor ${floor} toolkit colours styleeditor)
set(rooms ${floor} toolkit colours settings generator viewer shell styleeditor)
set(curses_headers curses.h ncurses.h ncursesw/curses.h ncursesw/term.h term.h)
set(bottom_floor_headers termios.h pty.h sys/wait.h spawn.h)

set(broken "")
foreach(room IN LISTS rooms)
  file(GLOB files ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include [\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "^#include \"(platform/[a-z]+|[a-z]+)/")
        set(target_room ${CMAKE_MATCH_1})
        if(NOT target_room IN_LIST allowed_${room})
          list(APPEND broken "${file}: ${line} (${room} may not include ${target_room})")
        endif()
      elseif(line MATCHES "^#include <([^>]+)>")
        set(header ${CMAKE_MATCH_1})
        if(header IN_LIST curses_headers AND NOT room STREQUAL "platform/terminal")
          list(APPEND broken "${file}: ${line} (only platform/terminal/ includes it)")
        elseif(header IN_LIST bottom_floor_headers AND NOT room IN_LIST floor)
          list(APPEND broken "${file}: ${line} (only platform/ includes it)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# Nothing may sit in platform/ itself: every file belongs to one of its rooms.
file(GLOB loose ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
foreach(file IN LISTS loose)
  list(APPEND broken "${file}: outside the rooms of platform/")
endforeach()

# Every folder of platform/ is one of the rooms above, so that a new or
# renamed room is given its floors here before its includes are checked.
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/platform/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${folder})
    file(RELATIVE_PATH room ${SOURCE_DIR} ${folder})
    if(NOT room IN_LIST floor)
      list(APPEND broken "${folder}: a room of platform/ that these rules do not know")
    endif()
  endif()
endforeach()

if(broken)
  list(JOIN broken "\n" message)
  message(FATAL_ERROR "includes against the floors of the house:\n${message}")
endif()
