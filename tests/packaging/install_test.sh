#!/usr/bin/env bash
# The package for programs as a developer gets it: the build installed into a DESTDIR under
# a prefix of its own, then moved elsewhere (every path in it must follow); its docs (the
# guide, the man page, the reference of the installed headers); the example program copied
# out of the installed doc folder and built against it with find_package and with the
# pkg-config flags alone; each build run headless against its golden screen and its own
# statuses, and once in a window under Xvfb. A program with files of its own on drive C: builds
# and runs on the installed DOS file calls, one that defines main instead of PalmtopMain fails
# to link both ways, the linker naming PalmtopMain, and the heap's requests are refused
# through the launcher's option and, in a test on the toolkit alone, through the installed call.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build="$2"
source "$(dirname "${BASH_SOURCE[0]}")/installed_package.sh"
package_test_begin "install test"
install_moved dev ""
libdir="$(dirname "$(find "$prefix" -name glyfkeep-toolkit.pc)")/.."

# Every installed header compiles on its own include directory alone.
for header in $(cd "$prefix/include/glyfkeep" && find . -name '*.h' | sort); do
  echo "#include \"${header#./}\""
done >"$work/all_headers.cpp"
c++ -std=c++17 -fsyntax-only -I"$prefix/include/glyfkeep" "$work/all_headers.cpp" ||
  fail "the installed headers do not compile on their own"
[[ -e "$prefix/include/glyfkeep/seam/dos_files.h" ]] || fail "seam/dos_files.h is not installed"
for private in seam/int5f.h seam/dos.h seam/heap.h lxsim/machine.h host/launcher.h; do
  [[ ! -e "$prefix/include/glyfkeep/$private" ]] || fail "$private is installed"
done

# The installed docs: the guide, the launcher's man page, and the reference of the installed
# headers alone, a page for each whose entries name the include they come from.
docdir="$prefix/share/doc/glyfkeep-dev"
[[ -f "$docdir/toolkit.md" ]] || fail "the guide is not installed"
[[ -f "$prefix/share/man/man7/glyfkeep-launcher.7.gz" ]] || fail "the launcher's man page is not installed"
reference="$docdir/reference"
if [[ -f "$reference/index.html" ]]; then
  pages=0
  for header in $(cd "$prefix/include/glyfkeep" && find . -name '*.h' | sed 's|^\./||' | sort); do
    page="$reference/group__header__$(tr -c 'A-Za-z0-9\n' '_' <<<"$header" | sed 's/_/__/g').html"
    [[ -f "$page" ]] || fail "the reference has no page for $header ($(basename "$page"))"
    grep -q "<title>.*: $header</title>" "$page" || fail "$(basename "$page") is not titled $header"
    # Every entry with a member of its own says it: none may name another header.
    includes="$(sed 's/<[^>]*>//g' "$page" | grep -o '#include &lt;[^&]*&gt;' || true)"
    [[ -n $includes ]] || fail "the page of $header says no include"
    if grep -vq "&lt;$header&gt;" <<<"$includes"; then
      fail "the page of $header names another header's include"
    fi
    pages=$((pages + 1))
  done
  [[ "$(sed 's/<[^>]*>//g' "$reference/group__header__dialog__dialog__h.html")" == *"#include &lt;dialog/dialog.h&gt;"* ]] ||
    fail "the page of dialog/dialog.h says no include"
  for private in seam/dos.h seam/int5f.h seam/regs.h; do
    ! grep -rqs "$private" "$reference" || fail "the reference shows $private, which is not installed"
  done
  echo "the reference has a page for each of the $pages installed headers, and no other header"
else
  echo "install test: no reference installed (doxygen was not found)" >&2
fi

# The example copied out of the installed doc folder, built two ways.
cp -r "$docdir/examples/greeter" "$work/greeter"
cmake -S "$work/greeter" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "find_package(Glyfkeep)"; }
cmake --build "$work/cmake-build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
export PKG_CONFIG_PATH="$libdir/pkgconfig"
flags="$(pkg-config --cflags --libs glyfkeep-launcher)" || fail "pkg-config glyfkeep-launcher"
[[ "$(pkg-config --modversion glyfkeep-toolkit)" == "$(pkg-config --modversion glyfkeep-launcher)" ]] ||
  fail "the two .pc files differ in version"
# shellcheck disable=SC2086
c++ -std=c++17 -o "$work/greeter-pc" "$work/greeter/greeter.cpp" $flags ||
  fail "the build with the pkg-config flags alone"

# A program with main in place of PalmtopMain is refused by the linker, which names it.
mkdir -p "$work/own-main-src"
cat >"$work/own-main-src/own_main.cpp" <<'EOF'
#include "platform/vor.h"
int main() { return vor::VorInit(1) ? 0 : 1; }
EOF
cat >"$work/own-main-src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(own_main LANGUAGES CXX)
find_package(Glyfkeep 1 CONFIG REQUIRED)
add_executable(own_main own_main.cpp)
target_link_libraries(own_main PRIVATE Glyfkeep::toolkit Glyfkeep::launcher)
EOF
# shellcheck disable=SC2086
if c++ -std=c++17 -o "$work/own-main" "$work/own-main-src/own_main.cpp" $flags 2>"$work/own-main.log"; then
  fail "a program that defines main instead of PalmtopMain linked (pkg-config)"
fi
grep -q "PalmtopMain" "$work/own-main.log" ||
  { cat "$work/own-main.log"; fail "the link error does not name PalmtopMain"; }
cmake -S "$work/own-main-src" -B "$work/own-main-build" -DCMAKE_PREFIX_PATH="$prefix" \
  >"$work/own-main-configure.log" 2>&1 ||
  { cat "$work/own-main-configure.log"; fail "find_package for own_main"; }
if cmake --build "$work/own-main-build" >"$work/own-main-build.log" 2>&1; then
  fail "a program that defines main instead of PalmtopMain linked (CMake)"
fi
grep -q "PalmtopMain" "$work/own-main-build.log" ||
  { cat "$work/own-main-build.log"; fail "the CMake link error does not name PalmtopMain"; }

# A test linked with the toolkit alone, with a main of its own, refuses the heap's requests
# through the installed call and reaches the program's out-of-memory path.
cat >"$work/refusal_test.cpp" <<'EOF'
#include <stdio.h>
#include "platform/mem.h"
static int GiveUp(uint16_t) { return 0; }
int main()
{
    vor::SetMemFailHook(GiveUp);
    vor::MemRefuseRequests(2, 0);
    void* first = vor::MemAlloc(8);
    void* second = vor::MemAlloc(8);
    printf("%d%d %u\n", first != nullptr, second != nullptr, (unsigned)vor::MemRequestCount());
    vor::MemFree(first);
    return 0;
}
EOF
# shellcheck disable=SC2086
c++ -std=c++17 -o "$work/refusal-test" "$work/refusal_test.cpp" $(pkg-config --cflags --libs glyfkeep-toolkit) ||
  fail "a test on the toolkit alone does not build"
[[ "$("$work/refusal-test")" == "10 2" ]] || fail "MemRefuseRequests did not refuse the second request"

# The DOS file calls from the installed header: a folder made, a file renamed into place
# over the one before, the folder listed.
# shellcheck disable=SC2086
c++ -std=c++17 -o "$work/files-program" "$source_dir/tests/programs/files_program.cpp" $flags ||
  fail "the program on the installed DOS file calls does not build"
mkdir -p "$work/files-drive"
"$work/files-program" --drive-c "$work/files-drive" --headless -- "first" 2>"$work/files.err" ||
  { cat "$work/files.err"; fail "the program on the DOS file calls failed"; }
"$work/files-program" --drive-c "$work/files-drive" --headless -- "second note" 2>"$work/files.err" ||
  { cat "$work/files.err"; fail "the program on the DOS file calls failed the second time"; }
[[ "$(cat "$work/files.err")" == "files-program: NOTE.TXT 11" ]] ||
  fail "files-program said: $(cat "$work/files.err")"
[[ "$(cat "$work/files-drive/NOTES/NOTE.TXT")" == "second note" ]] ||
  fail "C:\\NOTES\\NOTE.TXT does not hold the second note"
[[ "$(ls "$work/files-drive/NOTES")" == "NOTE.TXT" ]] ||
  fail "C:\\NOTES holds more than the note: $(ls "$work/files-drive/NOTES")"

# expect STATUS STDERR -- program and arguments
expect() {
  local want_status="$1" want_err="$2"
  shift 3
  local status=0
  "$@" 2>"$work/stderr" || status=$?
  [[ $status -eq $want_status ]] || fail "$* ended with $status, not $want_status: $(cat "$work/stderr")"
  [[ "$(cat "$work/stderr")" == "$want_err" ]] ||
    fail "$*: stderr was '$(cat "$work/stderr")', not '$want_err'"
}
golden="$source_dir/tests/golden/greeter_hello.pbm"
mkdir -p "$work/drive"
for greeter in "$work/cmake-build/greeter" "$work/greeter-pc"; do
  name="$(basename "$greeter")"
  run=("$greeter" --drive-c "$work/drive")
  expect 3 "$name: the key script ended at a key wait, whose screen is in $work/shot.pbm" -- \
    "${run[@]}" --keys '"Ada" Enter' --screenshot "$work/shot.pbm"
  cmp -s "$work/shot.pbm" "$golden" ||
    { cp "$work/shot.pbm" "$build/golden-out-greeter_hello.pbm"; fail "$name's screen differs from $golden"; }
  expect 0 "$name: greeted Ada" -- "${run[@]}" --keys '"Ada" Enter Enter'
  expect 10 "$name: no greeting from Bob" -- "${run[@]}" --keys Esc -- Bob
  expect 0 "" -- "${run[@]}" --quiet --keys '"Ada" Enter Enter'
  expect 2 "$name: The following argument was not expected: --frobnicate (see --help)" -- "${run[@]}" --frobnicate
  expect 99 "Fatal error: VorMemFail: Out of memory !
$name: ended with status 99" -- "${run[@]}" --fail-alloc 1 --keys Esc
done

# The window: the module found through the installed prefix, the script typed into it.
if ! command -v xvfb-run >/dev/null; then
  echo "install test: xvfb-run is not installed; the window run is skipped" >&2
  exit 77
fi
# The X, GL and D-Bus libraries under SDL keep blocks to the process's end, which a sanitizer
# build would report as leaks; the headless runs above check our own.
expect 0 "greeter: greeted Ada" -- env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$work/cmake-build/greeter" --drive-c "$work/drive" \
  --window --keys '"Ada" Enter Enter'
echo "the example built both ways ran headless and in a window"
