# The names the packages give the project's libraries, the native and the WebAssembly one
# alike: glyf_dialog is installed as libglyfkeep-dialog.a and exported as Glyfkeep::dialog,
# glyf_launcher_main as libglyfkeep-launcher-main.a and Glyfkeep::launcher-main.
function(glyfkeep_package_names)
  foreach(library ${ARGN})
    string(REPLACE "glyf_" "" short ${library})
    string(REPLACE "_" "-" short ${short})
    set_target_properties(${library} PROPERTIES OUTPUT_NAME glyfkeep-${short} EXPORT_NAME ${short})
  endforeach()
endfunction()
