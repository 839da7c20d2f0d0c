#!/usr/bin/env bash
# The Debian packages as a user gets them: CPack makes the .deb files from the build.
# "install" (the default) unpacks glyfkeep's into a temporary root and runs the installed
# program headless on the installed sample drive: the package's file list, its declared
# dependencies, its changelog's version, the bash completion and the run's result; and
# glyfkeep-dev's files, its docs and its page for programs among them. The packages are
# unpacked (dpkg-deb -x), never installed: an install into the system could not be undone
# cleanly beside the other tests and builds that share the machine.
# "lintian" runs lintian --pedantic on every .deb made, and fails on any error, warning or
# pedantic tag (status 77, skipped, without lintian).
#   package_test.sh BUILD_DIR [install|lintian]
set -euo pipefail
build="$1"
mode="${2:-install}"
if [[ $mode == lintian ]] && ! command -v lintian >/dev/null; then
  echo "skipped: lintian is not installed (scripts/setup.sh test installs it)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }

fail() { echo "package test: $*" >&2; exit 1; }

if [[ $mode == lintian ]]; then
  status=0
  for package in "$work"/out/*.deb; do
    # One run for both its tags and its status (a run takes seconds). Root is no reason to
    # fail here: lintian only reads the package.
    tags=0
    lintian --pedantic --fail-on error,warning,pedantic "$package" >"$work/lintian.log" 2>&1 ||
      tags=1
    grep -v 'running with root privileges' "$work/lintian.log" || true
    if [[ $tags -ne 0 ]]; then
      echo "lintian: $(basename "$package") has tags"
      status=1
    else
      echo "lintian --pedantic: $(basename "$package") clean"
    fi
  done
  exit $status
fi

deb="$(ls "$work"/out/glyfkeep_*.deb)"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2 libpng16 libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/glyfkeep usr/lib/glyfkeep/modules/glyfkeep-window.so \
            usr/share/glyfkeep/drive-c/_DAT/APPMGR.DAT usr/share/man/man1/glyfkeep.1.gz \
            usr/share/applications/glyfkeep.desktop \
            usr/share/applications/glyfkeep-edit.desktop \
            usr/share/mime/packages/glyfkeep-icon.xml \
            usr/share/icons/hicolor/48x48/apps/glyfkeep.png \
            usr/share/icons/hicolor/256x256/apps/glyfkeep.png \
            usr/share/bash-completion/completions/glyfkeep \
            usr/share/doc/glyfkeep/copyright usr/share/doc/glyfkeep/changelog.gz; do
  [[ -f "$work/root/$file" ]] || fail "the package has no $file"
done
version="$(dpkg-deb -f "$deb" Version)"
logged="$(zcat "$work/root/usr/share/doc/glyfkeep/changelog.gz" | sed -n '1s/^glyfkeep (\(.*\)).*/\1/p')"
[[ "$logged" == "$version" ]] || fail "the changelog's last entry is $logged, the package $version"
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
libdir="usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
for file in usr/include/glyfkeep/dialog/dialog.h usr/include/glyfkeep/platform/program.h \
            $libdir/libglyfkeep-dialog.a $libdir/libglyfkeep-launcher-main.a \
            $libdir/cmake/Glyfkeep/GlyfkeepConfig.cmake $libdir/cmake/Glyfkeep/GlyfkeepConfigVersion.cmake \
            $libdir/pkgconfig/glyfkeep-toolkit.pc $libdir/pkgconfig/glyfkeep-launcher.pc; do
  [[ -f "$work/dev/$file" ]] || fail "glyfkeep-dev has no $file"
  [[ ! -e "$work/root/$file" ]] || fail "the program's package has $file too"
done
for file in usr/share/doc/glyfkeep-dev/toolkit.md usr/share/doc/glyfkeep-dev/reference/index.html \
            usr/share/doc/glyfkeep-dev/examples/greeter/CMakeLists.txt \
            usr/share/doc/glyfkeep-dev/examples/greeter/greeter.cpp \
            usr/share/man/man7/glyfkeep-launcher.7.gz; do
  [[ -f "$work/dev/$file" ]] || fail "glyfkeep-dev has no $file"
done
# The page for programs, when the build has its WebAssembly build to take it from.
web_build="$(sed -n 's/^GLYFKEEP_WEB_BUILD_DIR:PATH=//p' "$build/CMakeCache.txt")"
if [[ -f "$web_build/web/cmake_install.cmake" ]]; then
  for file in usr/lib/glyfkeep/wasm/libglyfkeep-dialog.a usr/lib/glyfkeep/wasm/libglyfkeep-web-host.a \
              usr/lib/glyfkeep/wasm/cmake/GlyfkeepConfig.cmake usr/lib/glyfkeep/wasm/cmake/GlyfkeepPage.cmake \
              usr/lib/glyfkeep/wasm/page/program_page.html usr/share/lintian/overrides/glyfkeep-dev; do
    [[ -f "$work/dev/$file" ]] || fail "glyfkeep-dev has no $file"
  done
  echo "glyfkeep-dev holds the page for programs (from $web_build)"
else
  echo "package test: no WebAssembly build in $web_build: glyfkeep-dev was made without the page for programs"
fi
echo "glyfkeep-dev holds the headers, libraries, CMake package, pkg-config files, docs and examples"

# The installed completion, asked as bash asks it, with the installed program: commands
# and each command's own options.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _glyfkeep
           printf "%s\n" "${COMPREPLY[@]}"' _ \
    "$work/root/usr/share/bash-completion/completions/glyfkeep" "$work/root/usr/bin/glyfkeep" "$@"
}
grep -qx -- "--drive-c" <<<"$(complete_words --dr)" || fail "no completion of --dr"
grep -qx "export" <<<"$(complete_words ex)" || fail "no completion of the command ex"
grep -qx -- "--format" <<<"$(complete_words export --fo)" || fail "no completion of export --fo"
! grep -qx -- "--format" <<<"$(complete_words --fo)" || fail "the launcher completes export's --format"
echo "the installed bash completion completes commands and their options"
