# The package for programs of their own (the "dev" install component, Debian's glyfkeep-dev):
# the toolkit's public headers under include/glyfkeep, its libraries and the launcher's, a
# CMake package (find_package(Glyfkeep 1 CONFIG) gives Glyfkeep::toolkit and
# Glyfkeep::launcher) and the pkg-config files glyfkeep-toolkit.pc and glyfkeep-launcher.pc.
# Every path in them is relative to where they are installed, so the install can be moved.
include(CMakePackageConfigHelpers)

# The libraries, the CMake package and the pkg-config files in the multiarch folder where
# the system has one (lib/x86_64-linux-gnu on Debian), as a cross build looks for them.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(dev_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(dev_libdir ${CMAKE_INSTALL_LIBDIR})
endif()

set(toolkit_libraries glyf_dialog glyf_ui glyf_appdata glyf_platform glyf_seam)
set(launcher_libraries glyf_launcher_main glyf_launcher glyf_common lxsim)
foreach(library ${toolkit_libraries} ${launcher_libraries})
  string(REPLACE "glyf_" "" short ${library})
  string(REPLACE "_" "-" short ${short})
  # libglyfkeep-dialog.a, ..., libglyfkeep-launcher-main.a
  set_target_properties(${library} PROPERTIES OUTPUT_NAME glyfkeep-${short} EXPORT_NAME ${short})
endforeach()
# Glyfkeep::launcher is the whole launcher for a program, its main included.
set_target_properties(glyf_launcher PROPERTIES EXPORT_NAME launcher-core)

add_library(glyfkeep_toolkit INTERFACE)
target_link_libraries(glyfkeep_toolkit INTERFACE ${toolkit_libraries})
# Libraries built with the sanitizers need their run-time libraries in the program.
set(PC_SANITIZE_LIBS "")
if(GLYFKEEP_SANITIZE)
  target_link_options(glyfkeep_toolkit INTERFACE -fsanitize=address,undefined)
  set(PC_SANITIZE_LIBS " -fsanitize=address,undefined")
endif()
add_library(glyfkeep_launcher INTERFACE)
target_link_libraries(glyfkeep_launcher INTERFACE glyf_launcher_main glyfkeep_toolkit)
# The launcher loads the window module by name when a window opens; the program's run path
# leads to the installed one.
target_link_options(glyfkeep_launcher INTERFACE
  "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${GLYFKEEP_PKGLIBDIR}>")
set_target_properties(glyfkeep_toolkit PROPERTIES EXPORT_NAME toolkit)
set_target_properties(glyfkeep_launcher PROPERTIES EXPORT_NAME launcher)

# The headers a program includes: the toolkit's, and of the seam what they include and the
# DOS file calls a program keeps its files with. The seam's tables, the emulator and the
# launcher's insides stay out.
foreach(folder platform appdata ui dialog)
  file(GLOB headers ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyfkeep/${folder}
          COMPONENT dev)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/seam/sysgate.h ${PROJECT_SOURCE_DIR}/seam/dos_files.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyfkeep/seam COMPONENT dev)

set(cmake_dir ${dev_libdir}/cmake/Glyfkeep)
install(TARGETS ${toolkit_libraries} ${launcher_libraries} glyfkeep_toolkit glyfkeep_launcher
        EXPORT GlyfkeepTargets ARCHIVE DESTINATION ${dev_libdir} COMPONENT dev)
install(EXPORT GlyfkeepTargets NAMESPACE Glyfkeep:: DESTINATION ${cmake_dir} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/GlyfkeepConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GlyfkeepConfig.cmake INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GlyfkeepConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/GlyfkeepConfig.cmake
              ${PROJECT_BINARY_DIR}/GlyfkeepConfigVersion.cmake
        DESTINATION ${cmake_dir} COMPONENT dev)

# pkg-config: the prefix found from the file's own folder.
set(pkgconfig_dir ${dev_libdir}/pkgconfig)
set(PC_LIBDIR ${dev_libdir})
file(RELATIVE_PATH PC_PREFIX_FROM_PCFILEDIR /${pkgconfig_dir} /)
string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCFILEDIR "${PC_PREFIX_FROM_PCFILEDIR}")
foreach(pc glyfkeep-toolkit glyfkeep-launcher)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${pkgconfig_dir} COMPONENT dev)
endforeach()

# Debian's copyright file and changelog for the package too (packaging/ makes them).
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyfkeep-dev COMPONENT dev)
