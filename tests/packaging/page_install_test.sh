#!/usr/bin/env bash
# A page for a program of one's own, from the package as a developer gets it: the package
# for programs installed into a DESTDIR and moved (it takes the WebAssembly build's part,
# GLYFKEEP_WEB_BUILD_DIR); the examples greeter and notes copied out of the installed doc folder
# and the drive probe (tests/programs) built into their pages with emscripten's toolchain and
# find_package(Glyfkeep) alone, and run in chromium against the native programs
# (tests/web/program_page_test.mjs, program_page_drive_test.mjs, program_page_notes_test.mjs).
# Skipped (status 77, saying why) without emscripten, a WebAssembly build, chromium or node.
#   page_install_test.sh SOURCE_DIR BUILD_DIR NATIVE_GREETER NATIVE_DRIVE_PROBE NATIVE_NOTES
set -euo pipefail
source_dir="$1"
build="$2"
native="$3"
native_probe="$4"
native_notes="$5"
skip() { echo "SKIPPED: $*"; exit 77; }
command -v emcmake >/dev/null || skip "emscripten is not installed (scripts/setup.sh web installs it)"
command -v node >/dev/null || skip "node is not installed"
web_build="$(sed -n 's/^GLYFKEEP_WEB_BUILD_DIR:PATH=//p' "$build/CMakeCache.txt")"
[[ -f "$web_build/web/cmake_install.cmake" ]] ||
  skip "no WebAssembly build in $web_build (bash scripts/setup.sh web makes it)"
source "$(dirname "${BASH_SOURCE[0]}")/installed_package.sh"
package_test_begin "page install test"
install_moved dev
wasm="$prefix/lib/glyfkeep/wasm"
[[ -f "$wasm/libglyfkeep-dialog.a" && -f "$wasm/cmake/GlyfkeepConfig.cmake" ]] ||
  fail "the package has no WebAssembly toolkit under lib/glyfkeep/wasm"
# WebAssembly objects, not the host's: "\0asm" opens each member.
(cd "$work" && ar x "$wasm/libglyfkeep-dialog.a" dialog.cpp.o &&
  [[ "$(head -c 4 dialog.cpp.o | od -An -tx1 | tr -d ' ')" == 0061736d ]]) ||
  fail "libglyfkeep-dialog.a under lib/glyfkeep/wasm holds no WebAssembly"

# One project outside the tree: the example as its own CMake file builds it, and beside it the
# drive probe, a program with files of its own on the installed DOS file calls.
mkdir -p "$work/pages/probe"
cp -r "$prefix/share/doc/glyfkeep-dev/examples/greeter" "$work/pages/greeter"
cp -r "$prefix/share/doc/glyfkeep-dev/examples/notes" "$work/pages/notes"
cp "$source_dir/tests/programs/drive_probe.cpp" "$work/pages/probe/"
cat >"$work/pages/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.20)
project(pages LANGUAGES CXX)
find_package(Glyfkeep 1 CONFIG REQUIRED)
add_subdirectory(greeter)
add_subdirectory(notes)
glyfkeep_program_page(drive_probe SOURCES probe/drive_probe.cpp KEYS Enter Esc Tab)
END
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$work/pages" -B "$work/page" -DGlyfkeep_DIR="$wasm/cmake" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "find_package(Glyfkeep) under emscripten"; }
cmake --build "$work/page" -j2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the pages' build"; }
for built in greeter/greeter.html notes/notes.html drive_probe.html; do
  [[ -f "$work/page/$built" ]] || fail "no $built after the build"
  ! grep -q "$source_dir" "$work/page/$built" || fail "$built names the source tree"
done
echo "built greeter.html and drive_probe.html ($(stat -c %s "$work/page/greeter/greeter.html") and" \
     "$(stat -c %s "$work/page/drive_probe.html") bytes) from the installed package"

# browse TEST PAGE NATIVE: the browser test on a page built here.
browse() {
  local output
  output="$(cd "$source_dir/tests/web" && GLYFKEEP_PAGE="$2" GLYFKEEP_NATIVE="$3" node --test "$1" 2>&1)" ||
    { echo "$output"; fail "$1 on $2"; }
  if grep -q "# skipped [1-9]" <<<"$output"; then
    skip "the browser test skipped: $(grep -m1 "SKIP" <<<"$output")"
  fi
  echo "$1: $(grep -c "^ *ok " <<<"$output") passed on $(basename "$2")"
}
browse program_page_test.mjs "$work/page/greeter/greeter.html" "$native"
browse program_page_drive_test.mjs "$work/page/drive_probe.html" "$native_probe"
browse program_page_notes_test.mjs "$work/page/notes/notes.html" "$native_notes"
