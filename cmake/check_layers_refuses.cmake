# Checks that check_layers.cmake refuses a layer's include of one above it, written with
# quotes and with angle brackets, and passes an include of the layer's own folder: a probe
# tree in WORK holds one header at a time.
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<folder> -P cmake/check_layers_refuses.cmake
foreach(case "refused:\"dialog/dialog.h\"" "refused:<dialog/dialog.h>" "passed:<seam/regs.h>")
  string(REGEX REPLACE ":.*" "" wanted "${case}")
  string(REGEX REPLACE "^[a-z]+:" "" include "${case}")
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/seam/probe.h "#include ${include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    set(got passed)
  else()
    set(got refused)
  endif()
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "the layer check ${got} seam's #include ${include}, not ${wanted}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the layer check refuses an include upwards, in quotes or angle brackets")
