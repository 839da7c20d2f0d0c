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

packages=(cmake g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth xdotool netpbm clang libclang-rt-14-dev)

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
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
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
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

install_missing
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
