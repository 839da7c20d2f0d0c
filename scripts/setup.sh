#!/usr/bin/env bash
# Sets up a Debian machine for Glyfkeep: installs the packages that are missing, builds,
# and then either runs the program ("run") or the whole test suite ("test").
#   bash scripts/setup.sh run    # the window where there is a display, else a headless demo
#   bash scripts/setup.sh test   # every test, as CI runs them
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
action="${1:-run}"
case "$action" in
  run|test|build) ;;
  *) echo "usage: bash scripts/setup.sh [run|test|build]" >&2; exit 2 ;;
esac

# What the build needs (the tests and benchmarks are built too), and what the tests add:
# the X server and xdotool of the window test, clang and its libFuzzer runtime for CI's
# fuzz targets, strace for the test that kills a save at each of its system calls.
build_packages=(cmake g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
                libbenchmark-dev)
test_packages=(xvfb xdotool clang strace)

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
  if ! "$lists_updated"; then
    "${as_root[@]}" apt-get update
    lists_updated=true
  fi
  # Through env: sudo drops the caller's environment.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# libFuzzer comes with the runtime of the clang the distribution ships (clang-14 on
# Debian 12, so libclang-rt-14-dev); known once clang is installed.
fuzzer_runtime() {
  local version
  version="$(dpkg-query -W -f='${Depends}' clang | grep -oE '\bclang-[0-9]+\b' | head -n 1)"
  echo "libclang-rt-${version#clang-}-dev"
}

build() {
  cmake -S . -B build
  cmake --build build -j"$(nproc)"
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
if [ "$action" = test ]; then
  install_missing "${test_packages[@]}"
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
  test)
    ctest --test-dir build --output-on-failure
    ;;
  build) ;;
esac
