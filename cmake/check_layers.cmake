# Checks that every folder includes only what its layer may: arrows point down, the toolkit
# never reaches the emulator or the host, and the emulator knows only the seam. On the host,
# the launcher knows no program (the picker included), the shared host parts know neither
# the launcher nor the workshop, the glyfkeep command knows every source folder but the web
# host's, the web host every one but the launcher's (of which only its description of a
# run), and an example includes only what the package installs. CONTRIBUTING's layer table
# says the same in words.
#   cmake -DSOURCE_DIR=<repository> -P cmake/check_layers.cmake
set(allowed_seam seam)
set(allowed_platform seam platform)
set(allowed_appdata seam platform appdata)
set(allowed_ui seam platform appdata ui)
set(allowed_dialog seam platform appdata ui dialog)
set(allowed_picker seam platform appdata ui dialog picker)
# A program on the toolkit, as one from outside would be: the toolkit, never the picker.
set(allowed_editor seam platform appdata ui dialog editor)
set(allowed_apps seam platform appdata ui dialog apps)
set(allowed_lxsim seam lxsim)
set(allowed_common seam platform appdata lxsim common)
set(allowed_host seam platform appdata lxsim common host)
set(allowed_workshop seam platform appdata lxsim common workshop)
set(allowed_glyfkeep seam platform appdata ui dialog picker editor apps lxsim common host workshop
    glyfkeep)
set(allowed_web seam platform appdata ui dialog picker editor apps lxsim common workshop glyfkeep
    web)
# Single headers of a folder a layer may not include as a whole.
set(allowed_headers_web host/launcher.h)
set(allowed_examples seam platform appdata ui dialog)
set(project_folders seam platform appdata ui dialog picker editor apps lxsim common host workshop
    glyfkeep examples tools tests bench fuzz web)

set(faults "")
foreach(layer seam platform appdata ui dialog picker editor apps lxsim common host workshop glyfkeep
      web examples)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    # Quotes or angle brackets: the compiler finds a project header by either.
    file(STRINGS ${file} includes REGEX "^#include [\"<][a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include [\"<]([a-z_]+)/.*" "\\1" folder "${line}")
      string(REGEX REPLACE "^#include [\"<]([^\">]+)[\">].*" "\\1" header "${line}")
      list(FIND project_folders ${folder} is_ours)
      list(FIND allowed_${layer} ${folder} is_allowed)
      list(FIND allowed_headers_${layer} ${header} is_allowed_header)
      if(is_ours GREATER -1 AND is_allowed EQUAL -1 AND is_allowed_header EQUAL -1)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        list(APPEND faults "${shown}: ${line} (${layer} may include ${allowed_${layer}})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes across the layers:\n${text}")
endif()
message(STATUS "every layer includes only the layers below it")
