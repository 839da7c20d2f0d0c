# A program on the emulated palmtop built with emscripten into one self-contained page (the
# WebAssembly inlined). The same file serves the tree (web/CMakeLists.txt) and the installed
# package (find_package(Glyfkeep) under emscripten's toolchain): it is told where the page's
# files are and which targets are the web host, the program page's entry and the toolkit.
#   GLYFKEEP_PAGE_FILES    the folder of program_page.html, program_page.js, lcd_screen.js,
#                          lcd_screen.css and make_page.cmake
#   GLYFKEEP_PAGE_HOST     the web host (web/web_run.h)
#   GLYFKEEP_PAGE_ENTRY    the program page's entry, which runs the program's PalmtopMain
#   GLYFKEEP_PAGE_TOOLKIT  the toolkit a program's code includes and links
set(GLYFKEEP_PAGE_MAKER ${GLYFKEEP_PAGE_FILES}/make_page.cmake)

#   glyfkeep_web_page(NAME SOURCES file... [LIBRARIES target...] [EXPORTS function...]
#                     TEMPLATE page.html SCRIPTS script.js... [SCRIPT_LIBRARY file.js]
#                     [SAMPLE file] [NOT_ASYNC pattern...] [KEYS name...])
# builds the program of SOURCES (whose entry calls web::WebRun) into NAME.html in this
# build folder: TEMPLATE with the shared style (lcd_screen.css) in its /*STYLE*/ place, SCRIPTS
# in its /*PAGE*/ place, SCRIPT_LIBRARY (a library the
# scripts use) in /*LIBRARY*/, the program in /*PROGRAM*/ and SAMPLE, base64, in
# SAMPLE_APPMGR_BASE64. EXPORTS are the C functions the page calls (glyfkeep_key_code and
# glyfkeep_lcd_colour come with every page). NOT_ASYNC names functions (patterns, as
# Asyncify takes them) never on the stack at a wait for a key: they are spared Asyncify's
# instrumentation, which doubles a function's code. KEYS are the key-script names of the keys
# the page gives a button each (the generic page, program_page.html, makes them).
function(glyfkeep_web_page name)
  cmake_parse_arguments(PAGE "" "TEMPLATE;SAMPLE;SCRIPT_LIBRARY"
                        "SOURCES;LIBRARIES;EXPORTS;SCRIPTS;NOT_ASYNC;KEYS" ${ARGN})
  set(program ${name}_web)
  add_executable(${program} ${PAGE_SOURCES})
  target_link_libraries(${program} PRIVATE ${GLYFKEEP_PAGE_HOST} ${PAGE_LIBRARIES})
  set(exports ${PAGE_EXPORTS} glyfkeep_key_code glyfkeep_lcd_colour)
  list(TRANSFORM exports PREPEND "_")
  string(REPLACE ";" "," exports "${exports}")
  set(not_async "")
  if(PAGE_NOT_ASYNC)
    list(JOIN PAGE_NOT_ASYNC "','" not_async)
    set(not_async "-sASYNCIFY_REMOVE=['${not_async}']")
  endif()
  target_link_options(${program} PRIVATE
    -sASYNCIFY -sMODULARIZE -sEXPORT_NAME=GlyfkeepModule -sSINGLE_FILE
    -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM
    -sEXPORTED_FUNCTIONS=${exports}
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,HEAPU8
    "-sASYNCIFY_IMPORTS=['PageNextKey','PageHalt']" ${not_async})
  set_target_properties(${program} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".js")

  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.html)
  string(REPLACE ";" "," scripts "${PAGE_SCRIPTS}")
  string(REPLACE ";" " " keys "${PAGE_KEYS}")
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PAGE_TEMPLATE} -DSCRIPTS=${scripts}
            -DLIBRARY=${PAGE_SCRIPT_LIBRARY}
            -DPROGRAM=$<TARGET_FILE:${program}> -DSAMPLE=${PAGE_SAMPLE}
            "-DKEYS=${keys}" -DNAME=${name} -DOUT=${page} -P ${GLYFKEEP_PAGE_MAKER}
    DEPENDS ${program} ${PAGE_TEMPLATE} ${PAGE_SCRIPTS} ${PAGE_SCRIPT_LIBRARY} ${PAGE_SAMPLE}
            ${GLYFKEEP_PAGE_MAKER} ${GLYFKEEP_PAGE_FILES}/lcd_screen.css
    COMMENT "the page ${name}.html, one self-contained file")
  add_custom_target(${name}_page ALL DEPENDS ${page})
endfunction()

#   glyfkeep_program_page(NAME SOURCES file... [LIBRARIES target...] [KEYS name...])
# builds any program (its PalmtopMain, in SOURCES, on the toolkit) into NAME.html on the
# generic page: its screen, the computer's keys (Alt with a letter where the open dialog has
# that hot key, or where KEYS names it), a button for each of KEYS, the screen in words for
# screen readers, its drive C: (files put on it, files it holds offered for download), its
# outcome line and "Run again".
function(glyfkeep_program_page name)
  cmake_parse_arguments(PROGRAM "" "" "SOURCES;LIBRARIES;KEYS" ${ARGN})
  glyfkeep_web_page(${name}
    SOURCES ${PROGRAM_SOURCES}
    LIBRARIES ${GLYFKEEP_PAGE_ENTRY} ${PROGRAM_LIBRARIES} ${GLYFKEEP_PAGE_TOOLKIT}
    EXPORTS glyfkeep_run_program
    TEMPLATE ${GLYFKEEP_PAGE_FILES}/program_page.html
    SCRIPTS ${GLYFKEEP_PAGE_FILES}/lcd_screen.js ${GLYFKEEP_PAGE_FILES}/program_page.js
    KEYS ${PROGRAM_KEYS})
endfunction()
