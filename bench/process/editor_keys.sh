#!/usr/bin/env bash
# What a key of the icon editor costs the palmtop: the --stats lines of one headless run on a
# copy of a sample icon, gathered per kind of key (a cursor move, a toggle, an invert, an
# undo, ...): graphics-service calls, pixels written and changed, and the host's time, as
# the median and the range over the run's keys of that kind; then the heap's peak.
#   bash bench/process/editor_keys.sh [--rounds N] [GLYFKEEP]   (default: build/glyfkeep)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds=50
if [[ "${1:-}" == "--rounds" ]]; then rounds="$2"; shift 2; fi
binary="${1:-$root/build/glyfkeep}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$root/sample/icons/dice.icn" "$work/ICON.ICN"
# Each round: moves, toggles, an invert and its undo, a redo, a mirror and its undo; the
# pen's moves paint. The run ends at a key wait (status 3).
round="Right Right Down Space Space Right Space F3 F7 F8 F7 F5 F7 F2 Left Left Up F2 F2 "
for ((i = 0; i < rounds; ++i)); do printf '%s' "$round"; done >"$work/keys"
status=0
"$binary" edit --keys-file "$work/keys" --stats "$work/stats.jsonl" --quiet "$work/ICON.ICN" ||
  status=$?
[[ $status -eq 3 ]] || { echo "editor_keys: the run ended with status $status, not 3" >&2; exit 1; }

python3 - "$work/stats.jsonl" <<'PY'
import json, statistics, sys
names = {"4D00": "Right (cursor move)", "4B00": "Left with the pen (move and paint)",
         "3920": "Space (toggle)", "3D00": "F3 (invert)", "4100": "F7 (undo)",
         "4200": "F8 (redo)", "3F00": "F5 (mirror)"}
lines = [json.loads(line) for line in open(sys.argv[1])]
keys = {}
for line in lines:
    if "key" in line:
        keys.setdefault(line["key"].upper(), []).append(line)
def spread(values):
    low, high, mid = min(values), max(values), statistics.median(values)
    return f"{mid:g}" if low == high else f"{mid:g} ({low:g}-{high:g})"
print(f"{'key':38} {'calls':>14} {'pixels written':>20} {'pixels changed':>20} {'host us':>14}")
for code, name in names.items():
    got = keys.get(code, [])
    if not got:
        continue
    print(f"{name:38} {spread([k['calls'] for k in got]):>14} "
          f"{spread([k['pixels_written'] for k in got]):>20} "
          f"{spread([k['pixels_changed'] for k in got]):>20} "
          f"{spread([k['host_us'] for k in got]):>14}")
start = next(line["startup"] for line in lines if "startup" in line)
total = next(line["total"] for line in lines if "total" in line)
print(f"start-up to the first wait: {start['calls']} calls, {start['pixels_written']} pixels written")
print(f"heap peak of the run: {total['heap_peak']} bytes; in use at the last wait: "
      f"{lines[-2].get('heap_in_use', '?')} bytes; keys: {sum(len(v) for v in keys.values())}")
PY
