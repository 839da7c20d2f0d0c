#!/usr/bin/env bash
# README.md's examples and those of the pages it sends readers to (the command line, the
# developers' page), run as a reader runs them from a fresh clone: the command lines of their
# code blocks, in order, in a temporary copy of the source tree (build/ there is this
# build) with a temporary HOME and XDG_DATA_HOME and no display. Each must end with the
# status its comment names ("status 3"), else 0; none may change a file of the tree or
# leave a new one in it (a clone stays clean).
# Lines that set up, build or install, and those that open the window, are listed as not
# run, with why; an example that calls glyfkeep other than as build/glyfkeep fails.
#   readme_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1" build_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tree="$work/clone"
mkdir -p "$tree" "$work/home" "$work/data"
# The tree as a clone has it: no build folders, no installed node modules.
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude=node_modules -cf - . |
  tar -C "$tree" -xf -
ln -s "$(cd "$build_dir" && pwd)" "$tree/build"
(cd "$tree" && find . -path ./build -prune -o -type f -print0 | sort -z |
  xargs -0 sha256sum) >"$work/before"
# Every entry, folders too, for what `git status` would show as new.
(cd "$tree" && find . -path ./build -prune -o -print | sort) >"$work/entries-before"

# The lines of the indented code blocks (a blank line, then lines of four spaces).
examples() {
  local page
  for page in README.md docs/command-line.md docs/developers.md; do
    awk '
      /^    / && (blank || inblock) { sub(/^    /, ""); print; inblock = 1; next }
      { inblock = 0; blank = ($0 == "") }' "$tree/$page"
  done
}

ran=0 failures=0
while IFS= read -r line; do
  [[ -n $line ]] || continue
  command="${line%%#*}"       # the comment is the reader's, not the shell's
  comment="${line#"$command"}"
  read -r first _ <<<"$command"
  case "$first" in
    build/glyfkeep | mkdir | cp) ;;
    glyfkeep)
      echo "FAIL: does not run from a fresh clone (the program is build/glyfkeep): $line"
      failures=$((failures + 1))
      continue ;;
    *)
      echo "not run (sets up, builds or installs): $line"
      continue ;;
  esac
  # The picker, the editor and the list open the window without a key script; the
  # workshop's commands (a lower-case word) never do.
  second="$(read -r _ second _ <<<"$command"; echo "${second:-}")"
  if [[ $first == build/glyfkeep && $command != *--keys* && $command != *" --help"* &&
        ($second != [a-z]* || $second == edit || $second == apps) ]]; then
    echo "not run (opens the window): $line"
    continue
  fi
  wanted=0
  if [[ $comment =~ status\ ([0-9]+) ]]; then wanted="${BASH_REMATCH[1]}"; fi
  status=0
  (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
     XDG_DATA_HOME="$work/data" bash -c "$command") >"$work/out" 2>&1 || status=$?
  ran=$((ran + 1))
  if [[ $status -ne $wanted ]]; then
    echo "FAIL: status $status, README says $wanted: $line"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  else
    echo "ran (status $status): $line"
  fi
done < <(examples)

(cd "$tree" && find . -path ./build -prune -o -type f -print0 | sort -z |
  xargs -0 sha256sum) >"$work/after"
changed="$(join -v1 <(sort "$work/before") <(sort "$work/after") | awk '{ print $2 }')"
if [[ -n $changed ]]; then
  echo "FAIL: the examples changed files of the tree:"
  echo "$changed" | sed 's/^/    /'
  failures=$((failures + 1))
fi
(cd "$tree" && find . -path ./build -prune -o -print | sort) >"$work/entries-after"
made="$(comm -13 "$work/entries-before" "$work/entries-after")"
if [[ -n $made ]]; then
  echo "FAIL: the examples left new files in the tree (a clone is not clean after them):"
  echo "$made" | sed 's/^/    /'
  failures=$((failures + 1))
fi
echo "$ran examples ran, $failures failed"
[[ $ran -gt 0 && $failures -eq 0 ]]
