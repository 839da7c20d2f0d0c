#!/usr/bin/env bash
# The Debian package as a user gets it: CPack makes the .deb from the build, it is unpacked
# into a temporary root, and the installed program runs headless on the installed sample
# drive. Checks the package's file list, its declared dependencies, and the run's result.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/glyfkeep_*.deb)"

fail() { echo "package test: $*" >&2; exit 1; }

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2 libpng16 libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/glyfkeep usr/lib/glyfkeep/glyfkeep-window.so \
            usr/share/glyfkeep/drive-c/_DAT/APPMGR.DAT usr/share/man/man1/glyfkeep.1.gz \
            usr/share/applications/glyfkeep.desktop \
            usr/share/icons/hicolor/48x48/apps/glyfkeep.png \
            usr/share/icons/hicolor/256x256/apps/glyfkeep.png usr/share/doc/glyfkeep/LICENSE; do
  [[ -f "$work/root/$file" ]] || fail "the package has no $file"
done
echo "installed files:"
(cd "$work/root" && find . -type f | sort | sed 's/^\./  /')

# The installed program, away from the source tree: it must find its own sample drive.
status=0
XDG_DATA_HOME="$work/data" HOME="$work" "$work/root/usr/bin/glyfkeep" --keys "Down Enter Enter" \
  2>"$work/stderr" || status=$?
[[ $status -eq 0 ]] || fail "the installed program ended with status $status: $(cat "$work/stderr")"
saved="$work/data/glyfkeep/drive-c/_DAT/SAVED.ICN"
[[ -f "$saved" ]] || fail "no SAVED.ICN after the run"
[[ "$(stat -c %s "$saved")" -eq 200 ]] || fail "SAVED.ICN is not 200 bytes"
grep -q "saved the icon of Phone Book" "$work/stderr" || fail "unexpected line: $(cat "$work/stderr")"
"$work/root/usr/bin/glyfkeep" --version | grep -q "^glyfkeep " || fail "--version"
echo "the installed program saved Phone Book's icon (200 bytes)"

# glyfkeep-dev: the package for programs, beside the program's package and needing it.
dev="$(ls "$work"/out/glyfkeep-dev_*.deb)"
[[ "$(dpkg-deb -f "$dev" Depends)" == *"glyfkeep (= "*"libpng-dev"* ]] ||
  fail "glyfkeep-dev's Depends: $(dpkg-deb -f "$dev" Depends)"
dpkg-deb -x "$dev" "$work/dev"
for file in usr/include/glyfkeep/dialog/dialog.h usr/include/glyfkeep/platform/program.h \
            usr/lib/libglyfkeep-dialog.a usr/lib/libglyfkeep-launcher-main.a \
            usr/lib/cmake/Glyfkeep/GlyfkeepConfig.cmake usr/lib/cmake/Glyfkeep/GlyfkeepConfigVersion.cmake \
            usr/lib/pkgconfig/glyfkeep-toolkit.pc usr/lib/pkgconfig/glyfkeep-launcher.pc; do
  [[ -f "$work/dev/$file" ]] || fail "glyfkeep-dev has no $file"
  [[ ! -e "$work/root/$file" ]] || fail "the program's package has $file too"
done
echo "glyfkeep-dev holds the headers, libraries, CMake package and pkg-config files"
