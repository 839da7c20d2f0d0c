#!/usr/bin/env bash
# Makes the pictures of the documentation again, with the launcher itself, from the sample
# drive: it REWRITES the tracked files docs/picker.png (the picker, Memo selected),
# docs/apps.png (the application list, Memo selected) and docs/sheet.png (the sample drive's contact sheet); look at them before a commit.
# docs/page.png is the web page's, written by its test (tests/web). Needs build/glyfkeep.
#   bash scripts/doc_pictures.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program=build/glyfkeep
[[ -x $program ]] || { echo "doc_pictures: build the program first ($program)" >&2; exit 1; }

# The script ends while the picker waits for its next key, which is the moment the picture
# shows: the launcher ends with status 3, a script that ran out at a key wait.
status=0
"$program" --drive-c sample/drive-c --keys "Down Down" --screenshot docs/picker.png || status=$?
[[ $status -eq 3 ]] || { echo "doc_pictures: the picker ended with status $status" >&2; exit 1; }
status=0
"$program" apps sample/drive-c --keys "Down Down" --screenshot docs/apps.png || status=$?
[[ $status -eq 3 ]] || { echo "doc_pictures: the list ended with status $status" >&2; exit 1; }
"$program" sheet sample/drive-c/_DAT/APPMGR.DAT -o docs/sheet.png --force
echo "doc_pictures: rewrote docs/picker.png, docs/apps.png and docs/sheet.png"
