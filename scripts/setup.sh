#!/usr/bin/env bash
# Sets up a Debian machine for Glyfkeep: installs the packages that are missing, builds,
# and then either runs the program ("run") or the whole test suite ("test").
#   bash scripts/setup.sh run    # the window where there is a display, else a headless demo
#   bash scripts/setup.sh test   # every test, as CI runs them
#   bash scripts/setup.sh web    # the web page (a WebAssembly build), and where it is
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
action="${1:-run}"
case "$action" in
  run|test|build|web) ;;
  *) echo "usage: bash scripts/setup.sh [run|test|build|web]" >&2; exit 2 ;;
esac

# What the program's build needs, and what the tests and benchmarks add: GoogleTest and
# Google Benchmark, the X server and xdotool of the window test, clang and its libFuzzer
# runtime for CI's fuzz targets, strace for the test that kills a save at each of its
# system calls, dpkg-dev for the package test, mandoc for the man page's lint and lintian
# for the package's, avr-libc's C headers for compiling the toolkit with a 16-bit int (clang's
# AVR target), x11-apps' xwd for reading the window's pixels back, doxygen for the toolkit's
# API reference (the docs target, which a test builds with every warning an error), Ninja for
# CI's sanitizer tree, python3 for the test of the names the guides give.
build_packages=(cmake g++ pkg-config libsdl2-dev libpng-dev libcli11-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool clang strace dpkg-dev
               mandoc lintian avr-libc x11-apps doxygen ninja-build python3)
# The web page: Debian's emscripten (and its node), and for its tests Debian's chromium and
# npm, which installs playwright-core as pinned in tests/web/package-lock.json. A node that
# brings its own npm (NodeSource's) conflicts with Debian's npm package: that npm is kept.
web_packages=(emscripten)
web_test_packages=(chromium)

# Build jobs: $JOBS, else one per processor.
jobs="${JOBS:-$(nproc)}"

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

lists_updated=false
install_missing() {
  local missing=() p
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return
  fi
  echo "setup: installing ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: missing packages (${missing[*]}) and neither root nor sudo; install them and retry" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  # Another apt run (an upgrade at boot, a second terminal) holds the package manager's
  # lock: wait for it, up to ten minutes, instead of failing at once.
  local wait_for_lock=(-o DPkg::Lock::Timeout=600)
  if ! "$lists_updated"; then
    "${as_root[@]}" apt-get "${wait_for_lock[@]}" update
    lists_updated=true
  fi
  # Through env: sudo drops the caller's environment.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get "${wait_for_lock[@]}" install -y --no-install-recommends "${missing[@]}"
}

# libFuzzer comes with the runtime of the clang the distribution ships (clang-14 on
# Debian 12, so libclang-rt-14-dev); known once clang is installed.
fuzzer_runtime() {
  local version
  version="$(dpkg-query -W -f='${Depends}' clang | grep -oE '\bclang-[0-9]+\b' | head -n 1)"
  echo "libclang-rt-${version#clang-}-dev"
}

# The page, in build-web: emscripten's link needs node's modules found where Debian has them;
# the library the page bundles (fflate) is installed in web/ as its lock pins it.
build_web() {
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
  NODE_PATH=/usr/share/nodejs cmake --build build-web -j"$jobs"
}

# "run" builds the program alone (its window module comes with it); the rest builds all.
# A build folder that exists keeps its settings: "run" or "web" after "test" must not turn the
# tests off, or a later ctest would run the test programs of an older build.
configure_program_only() {
  if [ -f build/CMakeCache.txt ]; then
    cmake -S . -B build
  else
    cmake -S . -B build -DGLYFKEEP_TESTS=OFF -DGLYFKEEP_BENCH=OFF
  fi
}

build() {
  if [ "$action" = web ]; then
    configure_program_only
    cmake --build build -j"$jobs" --target glyfkeep
    build_web
    return
  fi
  if [ "$action" = run ]; then
    configure_program_only
    cmake --build build -j"$jobs" --target glyfkeep
  else
    cmake -S . -B build -DGLYFKEEP_TESTS=ON -DGLYFKEEP_BENCH=ON
    cmake --build build -j"$jobs"
  fi
}

# The tests of the real icons need a folder beside the checkout; say so when it is absent.
report_realdata() {
  local realdata
  realdata="$(sed -n 's/^GLYFKEEP_REALDATA_DIR:PATH=//p' build/CMakeCache.txt)"
  if [ ! -d "$realdata/icons" ]; then
    echo "setup: the real-icon tests were skipped: no folder $realdata/icons" \
         "(point -DGLYFKEEP_REALDATA_DIR at a folder that holds icons/)"
  fi
}

# Where the launcher keeps its copy of the sample drive (it makes the copy on first use).
data_home="${XDG_DATA_HOME:-$HOME/.local/share}/glyfkeep"

run_demo() {
  local shots="$data_home/demo-shots"
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "setup: no display; a headless demo: Down, Enter (save the second icon), Enter (close the box)"
  ./build/glyfkeep --keys "Down Enter Enter" --shots "$shots"
  echo "setup: screenshots of every key wait: $shots/000.png ..."
  local saved
  saved="$(find "$data_home/drive-c/_DAT" -maxdepth 1 -iname saved.icn | head -n 1)"
  echo "setup: the saved icon (C:\_DAT\SAVED.ICN): ${saved:-not written}"
  echo "setup: to see the window, run ./build/glyfkeep where there is a display"
}

install_missing "${build_packages[@]}"
if [ "$action" = test ] || [ "$action" = build ]; then
  install_missing "${test_packages[@]}"
fi
if [ "$action" = test ] || [ "$action" = web ]; then
  install_missing "${web_packages[@]}"
  command -v npm >/dev/null || install_missing npm
fi
if [ "$action" = test ]; then
  install_missing "${web_test_packages[@]}"
  command -v npm >/dev/null || install_missing npm
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ "$action" = test ]; then
  install_missing "$(fuzzer_runtime)"
fi
build
case "$action" in
  run)
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
      ./build/glyfkeep --window
    else
      run_demo
    fi
    ;;
  web)
    echo "setup: the page is $(pwd)/build-web/web/glyfkeep.html (open it in a browser; it needs no server)"
    ;;
  test)
    build_web
    ctest --test-dir build --output-on-failure -j"$jobs"
    report_realdata
    ;;
  build) ;;
esac
