# Run as `cmake -DPROGRAMS="a;b" -P CheckNoTerminalLibrary.cmake` (a test of
# the build): programs made of the display engine, the settings and the
# bottom floor's rooms without the terminal (text, process, files and keys:
# the fuzz targets' replays) need no terminal library at run time, though
# process holds the opener of libraries that the terminal loads curses with.
cmake_minimum_required(VERSION 3.20)

find_program(READELF readelf)
if(NOT READELF)
  message(STATUS "readelf not found: nothing checked")
  return()
endif()
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} -d ${program} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${program}")
  endif()
  string(REGEX MATCHALL "\\[lib(ncurses|tinfo|curses)[^]]*\\]" found "${dynamic}")
  if(found)
    message(FATAL_ERROR "${program} needs a terminal library: ${found}")
  endif()
endforeach()
