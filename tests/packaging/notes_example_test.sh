#!/usr/bin/env bash
# The note list example (examples/notes) as a developer gets it: the copy in the doc folder of
# the package installed into a DESTDIR and moved, built with find_package, then run headless
# against its golden screens, the bytes its saves leave on drive C:, its out-of-memory path
# (reached with --fail-alloc and --fail-alloc-once) and its failed save, each leaving the files
# as they were; and the guide's pointers into its lines.
#   notes_example_test.sh SOURCE_DIR BUILD_DIR
# GLYFKEEP_UPDATE_GOLDEN=1 rewrites the golden screens (look at them first).
set -euo pipefail
source_dir="$1"
build="$2"
source "$(dirname "${BASH_SOURCE[0]}")/installed_package.sh"
package_test_begin "notes test"
install_moved dev
# The example as the package installs it, beside the guide in the doc folder, built from a
# copy of its own (a doc folder need not be writable).
docdir="$prefix/share/doc/glyfkeep-dev"
[[ -d "$docdir/examples/notes" ]] || fail "examples/notes is not installed in $docdir"
cp -r "$docdir/examples/notes" "$work/notes-src"
example="$work/notes-src"
guide="$docdir/toolkit.md"
diff -r "$source_dir/examples/notes" "$example" >/dev/null ||
  fail "the installed examples/notes differs from the tree's"
cmake -S "$example" -B "$work/notes-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "find_package(Glyfkeep) for the notes"; }
cmake --build "$work/notes-build" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the notes do not build on the installed package"; }
notes="$work/notes-build/notes"
drive="$work/drive"

# The guide points at the example's lines as "`NAME` (notes.cpp lines A-B)": line A names NAME,
# and the range lies in the file, so that the pointers follow when the example changes.
[[ -f "$guide" ]] || fail "the guide is not installed in $docdir"
source_lines=$(wc -l <"$example/notes.cpp")
pointers=0
while read -r name first last; do
  sed -n "${first}p" "$example/notes.cpp" | grep -q "$name" ||
    fail "the guide's $name (notes.cpp lines $first-$last) is not at line $first"
  ((first <= last && last <= source_lines)) || fail "the guide's $name: lines $first-$last"
  pointers=$((pointers + 1))
done < <(tr '\n' ' ' <"$guide" | grep -o '`[A-Za-z]*` (notes\.cpp lines [0-9]*-[0-9]*)' |
         sed -E 's/`([A-Za-z]*)` \(notes\.cpp lines ([0-9]*)-([0-9]*)\)/\1 \2 \3/')
((pointers >= 10)) || fail "the guide points at only $pointers places of notes.cpp"

# A drive C: with the two notes of the golden screens.
start_notes=$'[x] Call Ada\r\n[ ] Buy milk\r\n'
fresh_drive() {
  rm -rf "$drive"
  mkdir -p "$drive"
  printf '%s' "$start_notes" >"$drive/NOTES.TXT"
}
# run KEYS [ARGUMENTS...]: the notes on the drive, the status in $status, stderr in $work/stderr.
run() {
  local keys="$1"
  shift
  status=0
  "$notes" --drive-c "$drive" --timeout 30 --keys "$keys" "$@" 2>"$work/stderr" || status=$?
}
# expect STATUS STDERR KEYS [ARGUMENTS...]
expect() {
  local want_status="$1" want_err="$2"
  shift 2
  run "$@"
  [[ $status -eq $want_status ]] || fail "keys $1 ended with $status, not $want_status: $(cat "$work/stderr")"
  [[ "$(cat "$work/stderr")" == "$want_err" ]] ||
    fail "keys $1: stderr was '$(cat "$work/stderr")', not '$want_err'"
}
# screen NAME KEYS [ARGUMENTS...]: the screen where the script runs out is the golden one.
# Arguments after -- are the program's own.
screen() {
  local name="$1" shot="$work/$1.pbm" keys="$2"
  shift 2
  expect 3 "notes: the key script ended at a key wait, whose screen is in $shot" "$keys" \
    --screenshot "$shot" "$@"
  compare_golden "$name" "$shot"
}
compare_golden() {
  local golden="$source_dir/tests/golden/$1.pbm"
  if [[ "${GLYFKEEP_UPDATE_GOLDEN:-}" == 1 ]]; then
    cp "$2" "$golden"
  fi
  cmp -s "$2" "$golden" ||
    { cp "$2" "$build/golden-out-$1.pbm"; fail "the screen $1 differs from $golden (now in $build/golden-out-$1.pbm)"; }
}
# file_is NAME BYTES: the drive's file holds exactly these bytes.
file_is() {
  [[ -f "$drive/$1" ]] || fail "C:\\$1 is not there: $(ls "$drive")"
  [[ "$(od -An -c "$drive/$1")" == "$(printf '%s' "$2" | od -An -c)" ]] ||
    fail "C:\\$1 holds $(od -An -c "$drive/$1")"
}
# only_files NAMES: the drive holds these files and nothing else (no temporary left).
only_files() {
  [[ "$(cd "$drive" && ls | tr '\n' ' ')" == "$* " ]] || fail "drive C: holds $(ls "$drive")"
}

# The screens: a note added, the file dialog's save as over the list, the question before
# leaving with unsaved changes, another file opened.
fresh_drive
screen notes_added '"Buy bread" Enter'
screen notes_save_as '"Buy bread" Enter Alt+V'
screen notes_leave_question '"Buy bread" Enter Esc'
printf '[x] Other list\r\n' >"$drive/OTHER.TXT"
screen notes_opened 'Alt+O O Enter'

# What the saves write: a note added, the first one marked not done (the check box follows
# the list's selection), the second removed; a new file made on an empty drive; save as
# into another file, the first left as it was; the save chosen at the leave question.
fresh_drive
expect 0 'notes: saved 2 notes to C:\NOTES.TXT' '"Buy bread" Enter Alt+N Home Alt+D Alt+N Down Del F10 Esc'
file_is NOTES.TXT $'[ ] Call Ada\r\n[ ] Buy bread\r\n'
only_files NOTES.TXT
rm -rf "$drive" && mkdir -p "$drive"
expect 0 'notes: saved 1 note to C:\NOTES.TXT' '"First" Enter Alt+D F10 Esc'
file_is NOTES.TXT $'[x] First\r\n'
fresh_drive
expect 0 'notes: saved 3 notes to C:\OTHER.TXT' '"Buy bread" Enter Alt+V "other.txt" Enter Esc'
file_is OTHER.TXT "$start_notes"$'[ ] Buy bread\r\n'
file_is NOTES.TXT "$start_notes"
fresh_drive
expect 0 'notes: saved 3 notes to C:\NOTES.TXT' '"Buy bread" Enter Esc Alt+B Esc Alt+S'
file_is NOTES.TXT "$start_notes"$'[ ] Buy bread\r\n'
# Leaving without saving, and opening another file over unsaved changes, lose only what the
# user said to lose.
fresh_drive
expect 0 'notes: left without saving the changes to C:\NOTES.TXT' '"Buy bread" Enter Esc Alt+L'
file_is NOTES.TXT "$start_notes"
printf '[ ] Other\r\n' >"$drive/OTHER.TXT"
expect 0 'notes: saved 3 notes to C:\NOTES.TXT' '"Buy bread" Enter Alt+O Alt+S O Enter Esc'
file_is NOTES.TXT "$start_notes"$'[ ] Buy bread\r\n'

# The longest list there is (100 notes of 40 characters, CR LF: the most bytes a list has)
# opens; a 101st note is refused, and saving it again writes the same bytes.
fresh_drive
for i in $(seq 100); do printf '[x] %-37s%03d\r\n' "note" "$i"; done >"$drive/FULL.TXT"
cp "$drive/FULL.TXT" "$work/full.copy"
[[ $(stat -c %s "$drive/FULL.TXT") -eq 4600 ]] || fail "FULL.TXT is not 4600 bytes"
expect 0 'notes: saved 100 notes to C:\FULL.TXT' '"one more" Enter F10 Esc' -- 'C:\FULL.TXT'
cmp -s "$drive/FULL.TXT" "$work/full.copy" || fail "the full list was not saved as it was read"

# A file that is no note list is refused with the reason, and the notes shown and every file
# stay as they were; at the start the list begins empty, and a save asks for a name.
fresh_drive
long_line="[ ] $(printf 'x%.0s' $(seq 41))"
printf '%s\r\n' "$long_line" >"$drive/BAD.TXT"
screen notes_open_refused 'Alt+O B Enter'
expect 0 'notes: nothing saved: the notes were not changed' 'Alt+O B Enter Enter Esc'
# Each kind of refusal at the start, its reason on its screen; then a note added and saved
# goes through the file dialog to a new name.
declare -A bad_files=(
  [long_line]="$long_line"
  [control_character]=$'[ ] bell \a here'
  [too_many]="$(seq -f '[ ] note %g' 101)"
  [too_large]="$(cat "$work/full.copy")x" # one byte more than the longest list
)
for kind in long_line control_character too_many too_large; do
  printf '%s\r\n' "${bad_files[$kind]}" >"$drive/BAD.TXT"
  cp "$drive/BAD.TXT" "$work/bad.copy"
  screen "notes_start_refused_$kind" '' -- 'C:\BAD.TXT'
  expect 0 'notes: saved 1 note to C:\NEW.TXT' 'Enter "Y" Enter F10 "NEW.TXT" Enter Esc' -- 'C:\BAD.TXT'
  cmp -s "$drive/BAD.TXT" "$work/bad.copy" || fail "the refused C:\\BAD.TXT ($kind) was changed"
  file_is NEW.TXT $'[ ] Y\r\n'
  rm "$drive/NEW.TXT"
done

# Out of memory: the heap refuses the note's copy and every request after it (--fail-alloc
# N). Every N is tried: before the note's copy the toolkit's own request ends the run
# (status 99, or 1 for a window's background); at the copy the program says it cannot add
# the note, loses nothing and leaves at once, nothing having changed; after it the question
# finds no memory. Only the note's own copy is the program's to survive, and no run changes
# the file.
fresh_drive
survived=""
for n in $(seq 1 500); do
  run '"Milk" Enter Esc' --fail-alloc "$n" --screenshot "$work/oom.pbm"
  file_is NOTES.TXT "$start_notes"
  case $status in
    0) [[ "$(cat "$work/stderr")" == "notes: nothing saved: the notes were not changed" ]] ||
         fail "--fail-alloc $n: $(cat "$work/stderr")"
       [[ -z "$survived" ]] || fail "--fail-alloc $survived and $n both ended normally"
       survived=$n
       compare_golden notes_out_of_memory "$work/oom.pbm" ;;
    1 | 99) grep -q "Out of memory" "$work/stderr" || fail "--fail-alloc $n: $(cat "$work/stderr")" ;;
    3) break ;; # the script ran out at the question: no request was refused any more
    *) fail "--fail-alloc $n ended with $status: $(cat "$work/stderr")" ;;
  esac
done
[[ $status -eq 3 ]] || fail "the requests of the run were not all tried"
[[ -n "$survived" ]] || fail "no --fail-alloc N reached the note's copy"
# Refused only once, the note is still in the field: a second Enter adds it.
expect 0 'notes: saved 3 notes to C:\NOTES.TXT' '"Milk" Enter Enter F10 Esc' --fail-alloc-once "$survived"
file_is NOTES.TXT "$start_notes"$'[ ] Milk\r\n'

# A save that fails (the file is read-only) says why, keeps the notes and the file, leaves no
# temporary, and the run ends with status 5 and the reason.
fresh_drive
chmod 444 "$drive/NOTES.TXT"
screen notes_save_failed '"Buy bread" Enter F10'
expect 5 'notes: the save failed: C:\NOTES.TXT: it is read-only' '"Buy bread" Enter F10 Enter Esc Alt+L'
file_is NOTES.TXT "$start_notes"
only_files NOTES.TXT
# Saved as another file after all, the failure is over.
expect 0 'notes: saved 3 notes to C:\KEPT.TXT' '"Buy bread" Enter F10 Enter Alt+V "KEPT.TXT" Enter Esc'
file_is KEPT.TXT "$start_notes"$'[ ] Buy bread\r\n'
echo "the notes example built on the installed package and ran as its screens and files say (out of memory at request $survived)"
