# Compiles every toolkit source (and every program on the toolkit) for a target whose int has
# 16 bits, as on the palmtop, with conversion warnings as errors: a value that changes when
# int is 16 bits wide fails here even though the host's 32-bit int hides it. Compile only.
#   cmake -DCLANGXX=clang++ -DAVR_INCLUDE=/usr/lib/avr/include -DSOURCE_DIR=<repository>
#         -DSOURCES="a.cpp;b.cpp" -P cmake/check_16bit.cmake
# Ends with 77 (skipped) when clang or the AVR C library's headers are absent.
if(NOT CLANGXX OR NOT AVR_INCLUDE OR NOT EXISTS ${AVR_INCLUDE}/stdint.h)
  message("skipped: needs clang and avr-libc's headers (scripts/setup.sh installs both)")
  cmake_language(EXIT 77)
endif()

set(flags --target=avr -mmcu=atmega2560 -std=c++20 -fno-exceptions -fno-rtti
          -isystem ${AVR_INCLUDE} -I${SOURCE_DIR}
          -Wall -Wextra -Wconversion -Wsign-conversion -Werror -fsyntax-only)

# The target must really have a 16-bit int, or the check proves nothing.
set(probe ${CMAKE_CURRENT_BINARY_DIR}/int16_probe.cpp)
file(WRITE ${probe} "static_assert(sizeof(int) == 2, \"int is not 16 bits\");\n")
execute_process(COMMAND ${CLANGXX} ${flags} ${probe} RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the 16-bit target does not compile a 16-bit int:\n${out}")
endif()

set(failed 0)
list(LENGTH SOURCES count)
foreach(source ${SOURCES})
  execute_process(COMMAND ${CLANGXX} ${flags} ${source}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    math(EXPR failed "${failed} + 1")
    message("${out}")
  endif()
endforeach()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} of ${count} toolkit files do not compile cleanly with a 16-bit int")
endif()
message("${count} toolkit files compile cleanly with a 16-bit int")
