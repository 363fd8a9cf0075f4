# Run as `cmake -DSOURCE_DIR=... -P CheckLayers.cmake` (a test of the tree):
# every #include "room/..." of a room's files must name the room itself or
# one of the rooms below it, and only platform/ may include the curses,
# termios, pseudo-terminal and process headers. Fails with one line per
# include that breaks the rule.

cmake_minimum_required(VERSION 3.20)

set(allowed_platform platform)
set(allowed_toolkit platform toolkit)
set(allowed_colours platform toolkit colours)
set(allowed_settings platform settings)
set(allowed_generator platform settings generator)
set(allowed_shell platform toolkit colours settings generator shell)
set(allowed_styleeditor platform toolkit colours styleeditor)
set(rooms platform toolkit colours settings generator shell styleeditor)
set(system_only_in_platform curses.h ncurses.h ncursesw/curses.h term.h termios.h pty.h sys/wait.h spawn.h)

set(broken "")
foreach(room IN LISTS rooms)
  file(GLOB files ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include [\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "^#include \"([a-z]+)/")
        set(target_room ${CMAKE_MATCH_1})
        if(NOT target_room IN_LIST allowed_${room})
          list(APPEND broken "${file}: ${line} (${room} may not include ${target_room})")
        endif()
      elseif(line MATCHES "^#include <([^>]+)>" AND NOT room STREQUAL "platform")
        if(CMAKE_MATCH_1 IN_LIST system_only_in_platform)
          list(APPEND broken "${file}: ${line} (only platform/ includes it)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n" message)
  message(FATAL_ERROR "includes against the floors of the house:\n${message}")
endif()
