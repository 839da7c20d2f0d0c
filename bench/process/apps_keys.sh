#!/usr/bin/env bash
# What a key of the application list costs the palmtop: the --stats lines of one headless run
# on a copy of the sample's APPMGR.DAT, gathered per kind of key (a move through the list, a
# move of an application, the dialog opened and left): graphics-service calls, pixels written
# and changed, and the host's time, as the median and the range; then the heap's peak.
#   bash bench/process/apps_keys.sh [--rounds N] [GLYFKEEP]   (default: build/glyfkeep)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds=50
if [[ "${1:-}" == "--rounds" ]]; then rounds="$2"; shift 2; fi
binary="${1:-$root/build/glyfkeep}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$root/sample/drive-c/_DAT/APPMGR.DAT" "$work/APPMGR.DAT"
# Each round: moves down and up, an application moved down and back, the dialog opened and
# left. The run ends at a key wait (status 3); nothing is saved.
round="Down Down Up Up Ctrl+Down Ctrl+Up F3 Esc "
for ((i = 0; i < rounds; ++i)); do printf '%s' "$round"; done >"$work/keys"
status=0
"$binary" apps --keys-file "$work/keys" --stats "$work/stats.jsonl" "$work/APPMGR.DAT" \
  2>"$work/stderr" || status=$?
[[ $status -eq 3 ]] || {
  echo "apps_keys: the run ended with status $status, not 3:" >&2
  cat "$work/stderr" >&2
  exit 1
}
cmp -s "$root/sample/drive-c/_DAT/APPMGR.DAT" "$work/APPMGR.DAT" ||
  { echo "apps_keys: the file changed" >&2; exit 1; }

python3 - "$work/stats.jsonl" <<'PY'
import json, statistics, sys
kinds = {"5000": "Down (a move through the list)", "4800": "Up (a move through the list)",
         "9100": "Ctrl+Down (an application moved)", "8D00": "Ctrl+Up (an application moved)",
         "3D00": "F3 (the dialog opened)", "011B": "Esc (the dialog left)"}
lines = [json.loads(line) for line in open(sys.argv[1])]
keys = {}
for line in lines:
    if "key" in line and line["key"].upper() in kinds:
        keys.setdefault(kinds[line["key"].upper()], []).append(line)
def spread(values):
    low, high, mid = min(values), max(values), statistics.median(values)
    return f"{mid:g}" if low == high else f"{mid:g} ({low:g}-{high:g})"
print(f"{'key':36} {'calls':>14} {'pixels written':>20} {'pixels changed':>20} {'host us':>14}")
for kind in kinds.values():
    got = keys.get(kind, [])
    if got:
        print(f"{kind:36} {spread([k['calls'] for k in got]):>14} "
              f"{spread([k['pixels_written'] for k in got]):>20} "
              f"{spread([k['pixels_changed'] for k in got]):>20} "
              f"{spread([k['host_us'] for k in got]):>14}")
start = next(line["startup"] for line in lines if "startup" in line)
total = next(line["total"] for line in lines if "total" in line)
waits = [line["heap_in_use"] for line in lines if "key" in line]
print(f"start-up to the first wait: {start['calls']} calls, {start['pixels_written']} pixels written")
print(f"heap in use at a key wait: {min(waits)}-{max(waits)} bytes; peak {total['heap_peak']} bytes")
PY
