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
include(${CMAKE_CURRENT_LIST_DIR}/library_names.cmake)
glyfkeep_package_names(${toolkit_libraries} ${launcher_libraries})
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

# The headers a program includes (cmake/public_headers.cmake), each under its folder.
foreach(header ${GLYFKEEP_PUBLIC_HEADERS})
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyfkeep/${folder} COMPONENT dev)
endforeach()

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

# Debian's copyright file and changelog for the package too (packaging/ makes them), and
# beside the guide and the reference (docs/) the example programs with their CMake files,
# which build from there against the installed package.
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyfkeep-dev COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyfkeep-dev/examples
        COMPONENT dev)

# The page for programs: the WebAssembly build's part of the package (cmake/web_package.cmake),
# taken from its build folder when the install runs, so that a build there after this one's
# configuration counts. Without one the package has no page for programs, and says so.
set(GLYFKEEP_WEB_BUILD_DIR ${PROJECT_SOURCE_DIR}/build-web CACHE PATH
    "The emscripten build (emcmake cmake -B ...) whose libraries and page files glyfkeep-dev installs")
install(CODE "
  set(web_build \"${GLYFKEEP_WEB_BUILD_DIR}\")
  if(EXISTS \"\${web_build}/web/cmake_install.cmake\")
    # Its own build type, which names the files of its imported targets.
    file(STRINGS \"\${web_build}/CMakeCache.txt\" web_type REGEX \"^CMAKE_BUILD_TYPE:\")
    string(REGEX REPLACE \"^[^=]*=\" \"\" web_type \"\${web_type}\")
    set(native_config \"\${CMAKE_INSTALL_CONFIG_NAME}\")
    set(CMAKE_INSTALL_CONFIG_NAME \"\${web_type}\")
    include(\"\${web_build}/web/cmake_install.cmake\")
    set(CMAKE_INSTALL_CONFIG_NAME \"\${native_config}\")
  else()
    message(WARNING \"no WebAssembly build in \${web_build} (emcmake cmake -S . -B build-web, \"
                    \"or -DGLYFKEEP_WEB_BUILD_DIR=...): the package for programs has no page for programs\")
  endif()" COMPONENT dev)
