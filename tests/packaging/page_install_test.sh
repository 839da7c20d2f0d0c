#!/usr/bin/env bash
# A page for a program of one's own, from the package as a developer gets it: the package
# for programs installed into a DESTDIR and moved (it takes the WebAssembly build's part,
# GLYFKEEP_WEB_BUILD_DIR); the example greeter copied out of the installed doc folder, built
# into its page with emscripten's toolchain and find_package(Glyfkeep) alone, and run in
# chromium against the native greeter (tests/web/program_page_test.mjs). Skipped (status 77,
# saying why) without emscripten, a WebAssembly build, chromium or node.
#   page_install_test.sh SOURCE_DIR BUILD_DIR NATIVE_GREETER
set -euo pipefail
source_dir="$1"
build="$2"
native="$3"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "page install test: $*" >&2; exit 1; }
command -v emcmake >/dev/null || skip "emscripten is not installed (scripts/setup.sh web installs it)"
command -v node >/dev/null || skip "node is not installed"
web_build="$(sed -n 's/^GLYFKEEP_WEB_BUILD_DIR:PATH=//p' "$build/CMakeCache.txt")"
[[ -f "$web_build/web/cmake_install.cmake" ]] ||
  skip "no WebAssembly build in $web_build (bash scripts/setup.sh web makes it)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/glyfkeep --component dev \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
mv "$work/dest/opt/glyfkeep" "$work/moved"
prefix="$work/moved"
wasm="$prefix/lib/glyfkeep/wasm"
[[ -f "$wasm/libglyfkeep-dialog.a" && -f "$wasm/cmake/GlyfkeepConfig.cmake" ]] ||
  fail "the package has no WebAssembly toolkit under lib/glyfkeep/wasm"
# WebAssembly objects, not the host's: "\0asm" opens each member.
(cd "$work" && ar x "$wasm/libglyfkeep-dialog.a" dialog.cpp.o &&
  [[ "$(head -c 4 dialog.cpp.o | od -An -tx1 | tr -d ' ')" == 0061736d ]]) ||
  fail "libglyfkeep-dialog.a under lib/glyfkeep/wasm holds no WebAssembly"

cp -r "$prefix/share/doc/glyfkeep-dev/examples/greeter" "$work/greeter"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$work/greeter" -B "$work/page" -DGlyfkeep_DIR="$wasm/cmake" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "find_package(Glyfkeep) under emscripten"; }
cmake --build "$work/page" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the page's build"; }
[[ -f "$work/page/greeter.html" ]] || fail "no greeter.html after the build"
grep -q "$source_dir" "$work/page/greeter.html" && fail "the page names the source tree"
echo "built $(stat -c %s "$work/page/greeter.html") bytes of greeter.html from the installed package"

cd "$source_dir/tests/web"
output="$(GLYFKEEP_PAGE="$work/page/greeter.html" GLYFKEEP_NATIVE="$native" \
          node --test program_page_test.mjs 2>&1)" || { echo "$output"; fail "the page against the native greeter"; }
echo "$output" | tail -n 9
if grep -q "^# SKIP\|# skipped [1-9]" <<<"$output"; then
  skip "the browser test skipped: $(grep -m1 "SKIP" <<<"$output")"
fi
