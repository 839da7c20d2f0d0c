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
