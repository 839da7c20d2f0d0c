# What the package for programs takes of the WebAssembly build: the toolkit, the emulated
# palmtop and the web host built with emscripten, the program page's entry, its template and
# scripts, and a CMake package of their own whose glyfkeep_program_page() builds a program
# of one's own into its page. All of it goes under lib/glyfkeep/wasm in the component dev;
# the native build's install takes it from here (GLYFKEEP_WEB_BUILD_DIR, cmake/package.cmake),
# as CPack makes glyfkeep-dev from the native build.
#   emcmake cmake -S . -B page -DGlyfkeep_DIR=PREFIX/lib/glyfkeep/wasm/cmake
include(CMakePackageConfigHelpers)
set(wasm_dir lib/glyfkeep/wasm)

set(toolkit_libraries glyf_dialog glyf_ui glyf_appdata glyf_platform glyf_seam)
set(host_libraries glyf_program_entry glyf_web_host glyf_common lxsim)
# libglyfkeep-dialog.a, ..., libglyfkeep-web-host.a, as the native package names them
include(${CMAKE_CURRENT_LIST_DIR}/library_names.cmake)
glyfkeep_package_names(${toolkit_libraries} ${host_libraries})
add_library(glyfkeep_web_toolkit INTERFACE)
target_link_libraries(glyfkeep_web_toolkit INTERFACE ${toolkit_libraries})
set_target_properties(glyfkeep_web_toolkit PROPERTIES EXPORT_NAME toolkit)
# The page's entry is reached by its export alone: the link is told to take it.
target_link_options(glyf_program_entry INTERFACE "LINKER:--undefined=glyfkeep_run_program")

install(TARGETS ${toolkit_libraries} ${host_libraries} glyfkeep_web_toolkit
        EXPORT GlyfkeepWebTargets ARCHIVE DESTINATION ${wasm_dir} COMPONENT dev)
install(EXPORT GlyfkeepWebTargets NAMESPACE Glyfkeep:: DESTINATION ${wasm_dir}/cmake
        COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/GlyfkeepWebConfig.cmake.in
  ${PROJECT_BINARY_DIR}/wasm/GlyfkeepConfig.cmake INSTALL_DESTINATION ${wasm_dir}/cmake)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/wasm/GlyfkeepConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/wasm/GlyfkeepConfig.cmake
              ${PROJECT_BINARY_DIR}/wasm/GlyfkeepConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/GlyfkeepPage.cmake
        DESTINATION ${wasm_dir}/cmake COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/web/program_page.html ${PROJECT_SOURCE_DIR}/web/program_page.js
              ${PROJECT_SOURCE_DIR}/web/lcd_screen.js ${PROJECT_SOURCE_DIR}/web/lcd_screen.css
              ${PROJECT_SOURCE_DIR}/web/make_page.cmake
        DESTINATION ${wasm_dir}/page COMPONENT dev)
# lintian reads the WebAssembly archives as ELF ones: the override says why they differ.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/glyfkeep-dev.lintian-overrides RENAME glyfkeep-dev
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT dev)
