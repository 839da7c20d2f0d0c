# Shows that the API reference's check bites: the docs target's own configuration, run over
# one header that declares a function without documentation, must fail and name it.
# Arguments: -DDOXYGEN=... -DDOXYFILE=<the configured Doxyfile> -DREFERENCE=<reference.dox>
# -DWORK=<a scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/probe/probe.h
     "#pragma once\nnamespace vor\n{\n/// Documented.\nint ProbeDocumented(int value);\nint ProbeUndocumented(int value);\n} // namespace vor\n")
file(READ ${DOXYFILE} config)
string(APPEND config "\nINPUT = \"${WORK}/probe\" \"${REFERENCE}\"\nOUTPUT_DIRECTORY = \"${WORK}/out\"\n")
file(WRITE ${WORK}/Doxyfile ${config})
file(MAKE_DIRECTORY ${WORK}/out)
execute_process(COMMAND ${DOXYGEN} ${WORK}/Doxyfile RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "doxygen passed a header with an undocumented function:\n${err}")
endif()
if(NOT err MATCHES "ProbeUndocumented")
  message(FATAL_ERROR "doxygen failed, but not on the undocumented function:\n${err}")
endif()
if(err MATCHES "ProbeDocumented")
  message(FATAL_ERROR "doxygen also named the documented function:\n${err}")
endif()
message(STATUS "the undocumented function fails the reference, as it must")
