#!/usr/bin/env bash
# The bash completion asked as bash asks it (COMP_WORDS, COMP_CWORD, then the function),
# with this build's program: commands, each command's own options, and the values of the
# options that take one of a few, also after "=".
#   completion_test.sh COMPLETION PROGRAM
set -euo pipefail
completion="$1" program="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The words offered for the command line's words, the last one being completed, sorted
# and on one line.
offered() {
  (cd "$work" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
                          _glyfkeep; printf "%s\n" "${COMPREPLY[@]}"' _ \
    "$completion" "$program" "$@") | sort | tr '\n' ' ' | sed 's/ $//'
}

touch "$work/dice.icn"
failures=0
expect() { # expect "WORDS OFFERED" WORD...
  local wanted="$1" got
  shift
  got="$(offered "$@")"
  if [[ $got != "$wanted" ]]; then
    echo "FAIL: glyfkeep $* offers \"$got\", not \"$wanted\""
    failures=$((failures + 1))
  fi
}
expect "export" ex
expect "--drive-c" --dr
expect "--force --format" export --fo
expect "--shot-format --shots" --sh
expect "icn pbm png" export --format ""
expect "pbm png" convert --format p
expect "icn pbm png" convert --format = ""
expect "100 200 95" list --model ""
expect "0 100 200 95" --model ""
expect "0 100 200 95" edit --model ""
expect "pbm png" --shot-format ""
expect "dice.icn" export -o d            # a file, not a value
expect "dice.icn" export --format png d   # past the value, files again
echo "$failures failed"
[[ $failures -eq 0 ]]
