# The headers a program of its own includes, in one list for what installs them
# (cmake/package.cmake) and for the reference that documents them (docs/): the toolkit's
# folders whole, and of the seam what their headers include (the key codes, the system
# services' gateway) and the DOS file calls a program keeps its files with. The seam's tables, the emulator and the launcher's insides stay out.
# A new header of these folders is public at once.
set(GLYFKEEP_PUBLIC_HEADERS "")
foreach(folder platform appdata ui dialog)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(APPEND GLYFKEEP_PUBLIC_HEADERS ${headers})
endforeach()
list(APPEND GLYFKEEP_PUBLIC_HEADERS ${PROJECT_SOURCE_DIR}/seam/sysgate.h
     ${PROJECT_SOURCE_DIR}/seam/dos_files.h ${PROJECT_SOURCE_DIR}/seam/keycodes.h)
