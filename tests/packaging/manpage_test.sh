#!/usr/bin/env bash
# The man page against the program it documents. "options": every option that
# `glyfkeep --help` prints is in the page's OPTIONS, and every option of each workshop
# command (the commands the launcher's help lists, each one's `glyfkeep CMD --help`) is in
# that command's own subsection; read from the help, so an option or command added later
# is caught. "program-options": every option of a program of one's own on the launcher
# (PROGRAM, such as the example greeter) is in the launcher's page. "lint": mandoc -Tlint
# finds nothing (status 77, skipped, without mandoc).
#   manpage_test.sh options|program-options|lint PROGRAM PAGE
set -euo pipefail
mode="$1" program="$2" page="$3"

if [[ $mode == lint ]]; then
  if ! command -v mandoc >/dev/null; then
    echo "skipped: mandoc is not installed (scripts/setup.sh test installs it)"
    exit 77
  fi
  report="$(mandoc -Tlint "$page" 2>&1)" || true
  [[ -z $report ]] || { echo "$report"; exit 1; }
  echo "mandoc -Tlint: clean"
  exit 0
fi

# The page's text with its font changes and escapes undone: \fB--drive-c\fR is --drive-c.
text="$(sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' "$page")"

# The lines of the page from the line matching start up to the next line matching stop.
part() {
  awk -v start="$1" -v stop="$2" '
    found && $0 ~ stop { exit }
    found { print }
    $0 ~ start { found = 1 }' <<<"$text"
}

# The options a help text defines: its lines "  -o,--output VALUE  ...", each name.
options_of() {
  grep -E '^  +-' | awk '{ print $1 }' | tr ',' '\n' | grep -E '^-'
}

failures=0
check() { # check WHERE OPTIONS... : each option is a word of WHERE's text
  local where="$1" section="$2" option
  shift 2
  for option in "$@"; do
    if ! grep -qE -- "(^|[^a-zA-Z0-9-])${option}([^a-zA-Z0-9-]|$)" <<<"$section"; then
      echo "the man page's $where does not document $option"
      failures=$((failures + 1))
    fi
  done
}

help="$("$program" --help)"
mapfile -t launcher_options < <(options_of <<<"$help")
[[ ${#launcher_options[@]} -gt 5 ]] || { echo "no options read from $program --help"; exit 1; }
check "OPTIONS" "$(part '^\.SH OPTIONS' '^\.SH ')" "${launcher_options[@]}"
if [[ $mode == program-options ]]; then
  # A program of its own on the launcher: its options are the launcher's, and it has no commands.
  echo "checked ${#launcher_options[@]} options of a program on the launcher; $failures missing"
  [[ $failures -eq 0 ]]
  exit
fi

mapfile -t commands < <(sed -n 's/^  glyfkeep \([a-z][a-z]*\) .*/\1/p' <<<"$help")
[[ ${#commands[@]} -gt 0 ]] || { echo "no workshop commands in $program --help"; exit 1; }
shared="$(part '^\.SH COMMANDS' '^\.S[HS] ')" # what the page says of every command
for command in "${commands[@]}"; do
  command_help="$("$program" "$command" --help)" ||
    { echo "$program $command --help failed"; exit 1; }
  mapfile -t command_options < <(options_of <<<"$command_help")
  section="$(part "^\\.SS glyfkeep $command( |\$)" '^\.S[HS] ')"
  if [[ -z $section ]]; then
    echo "the man page has no subsection \"glyfkeep $command\" under COMMANDS"
    failures=$((failures + 1))
    continue
  fi
  check "glyfkeep $command" "$shared"$'\n'"$section" "${command_options[@]}"
done

# And the other way: a command the page documents is one the help lists.
while IFS= read -r documented; do
  if [[ " ${commands[*]} " != *" $documented "* ]]; then
    echo "the man page documents glyfkeep $documented, which $program --help does not list"
    failures=$((failures + 1))
  fi
done < <(sed -n 's/^\.SS glyfkeep \([a-z][a-z]*\).*/\1/p' "$page")

echo "checked ${#launcher_options[@]} launcher options and ${#commands[@]} commands" \
     "(${commands[*]}); $failures missing"
[[ $failures -eq 0 ]]
