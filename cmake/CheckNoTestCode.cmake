# Run as `cmake -DPROGRAMS="a;b" -P CheckNoTestCode.cmake` (a test of the
# build): the shipped programs hold none of the test support (headless
# backend and clock, pseudo-terminal, recording speaker, key scripts).
cmake_minimum_required(VERSION 3.20)

find_program(NM nm)
if(NOT NM)
  message(STATUS "nm not found: nothing checked")
  return()
endif()
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${NM} -C ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm could not read ${program}")
  endif()
  string(REGEX MATCHALL "[^\n]*(HeadlessBackend|PseudoTerminal|ManualClock|RecordingSpeaker|ScriptExhausted)[^\n]*"
         found "${symbols}")
  if(found)
    list(JOIN found "\n" lines)
    message(FATAL_ERROR "${program} holds test code:\n${lines}")
  endif()
endforeach()
