#!/usr/bin/env bash
# What a key of the icon editor costs the palmtop: the --stats lines of one headless run on a
# copy of a sample icon, gathered per kind of key (a cursor move, a toggle, an invert, an
# undo, ...), of a run of the tools on a blank icon (a fill of the whole icon, a line) and of
# a drag by pointer words (per press, drag step, release): graphics-service calls, pixels
# written and changed, and the host's time, as the median and the range over the run's keys
# of that kind; then the heap's peak.
#   bash bench/process/editor_keys.sh [--rounds N] [GLYFKEEP]   (default: build/glyfkeep)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/key_stats.sh"
key_stats_setup editor_keys "$@"

cp "$root/sample/icons/dice.icn" "$work/ICON.ICN"
# Each round: moves, toggles and the undo of one, an invert with its undo and redo, a mirror
# and its undo; the pen's moves paint. The run ends at a key wait (status 3).
round="Right Right Down Space Space Right Space F7 F3 F7 F8 F7 F5 F7 F2 Left Left Up F2 F2 "
key_stats_rounds "$round" "$work/keys"
key_stats_run "the run" edit "$work/keys" "$work/stats.jsonl" "$work/ICON.ICN"

python3 - "$work/stats.jsonl" <<'PY'
import json, sys
from key_stats import header, rows, startup
# A key's kind, from its code and, for undo and redo, the key whose change it takes back.
kinds = {"4D00": "Right (cursor move)", "4B00": "Left with the pen (move and paint)",
         "3920": "Space (toggle)", "3D00": "F3 (invert)", "3F00": "F5 (mirror)"}
after = {("4100", "3920"): "F7 (undo of a toggle)", ("4100", "3D00"): "F7 (undo of an invert)",
         ("4100", "4200"): "F7 (undo of a redone invert)", ("4100", "3F00"): "F7 (undo of a mirror)",
         ("4200", "4100"): "F8 (redo of an invert)"}
lines = [json.loads(line) for line in open(sys.argv[1])]
keys, previous = {}, None
for line in lines:
    if "key" in line:
        code = line["key"].upper()
        kind = kinds.get(code) or after.get((code, previous))
        if kind:
            keys.setdefault(kind, []).append(line)
        previous = code
header(38)
rows(keys, list(kinds.values()) + list(after.values()), 38)
startup(lines)
total = next(line["total"] for line in lines if "total" in line)
print(f"heap peak of the run: {total['heap_peak']} bytes; in use at its end: "
      f"{total['heap_in_use']} bytes; keys read: {sum(1 for line in lines if 'key' in line)}")
PY

# The tools on a new, blank icon: each round a fill of the whole icon and its undo, then a
# line across the icon (its first corner, the move that shows it to the far edge, the Space
# that draws it) and its undo. Kinds by their place in the round.
tools="g Space F7 l Space End Space F7 Home b "
key_stats_rounds "$tools" "$work/tool-keys"
key_stats_run "the tools' run" edit "$work/tool-keys" "$work/tools.jsonl" "$work/BLANK.ICN"
python3 - "$work/tools.jsonl" <<'PY'
import json, sys
from key_stats import rows
names = {1: "Space with the fill (the whole icon)", 2: "F7 (undo of the fill)",
         4: "Space (a line's first corner)", 5: "End (the line shown to the edge)",
         6: "Space (the line drawn)", 7: "F7 (undo of the line)"}
lines = [json.loads(line) for line in open(sys.argv[1])]
keys = {}
for index, line in enumerate(line for line in lines if "key" in line):
    name = names.get(index % 10)
    if name:
        keys.setdefault(name, []).append(line)
rows(keys, names.values(), 38)
PY

# The pointer on a new, blank icon: each round a press on a cell of row 10, a drag one cell
# a step along ten cells of the row, its release, and the undo of the whole drag. The grid's
# cells are 5 pixels square from screen pixel (17, 20).
pointer=""
for ((i = 0; i < rounds; ++i)); do
  pointer+="Press@$((19 + 5 * 10)),$((22 + 5 * 10)) "
  for ((c = 11; c <= 20; ++c)); do pointer+="Move@$((19 + 5 * c)),$((22 + 5 * 10)) "; done
  pointer+="Release@$((19 + 5 * 20)),$((22 + 5 * 10)) F7 "
done
printf '%s' "$pointer" >"$work/pointer-keys"
key_stats_run "the pointer's run" edit "$work/pointer-keys" "$work/pointer.jsonl" "$work/DRAG.ICN"
python3 - "$work/pointer.jsonl" <<'PY'
import json, sys
from key_stats import rows
lines = [json.loads(line) for line in open(sys.argv[1])]
kinds = {}
for line in lines:
    if "pointer" in line:
        word = line["pointer"].split("@")[0]
        name = {"Press": "a press (one pixel drawn)", "Move": "a drag step (one cell on)",
                "Release": "the release"}[word]
    elif "key" in line and line["key"].upper() == "4100":
        name = "F7 (undo of the drag)"
    else:
        continue
    kinds.setdefault(name, []).append(line)
rows(kinds, ["a press (one pixel drawn)", "a drag step (one cell on)", "the release",
             "F7 (undo of the drag)"], 38)
PY
