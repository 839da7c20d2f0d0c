#!/usr/bin/env bash
# What a key of the application list costs the palmtop: the --stats lines of one headless run
# on a copy of the sample's APPMGR.DAT, gathered per kind of key (a move through the list, a
# move of an application, the dialog opened and left): graphics-service calls, pixels written
# and changed, and the host's time, as the median and the range; then the heap's peak.
#   bash bench/process/apps_keys.sh [--rounds N] [GLYFKEEP]   (default: build/glyfkeep)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/key_stats.sh"
key_stats_setup apps_keys "$@"

cp "$root/sample/drive-c/_DAT/APPMGR.DAT" "$work/APPMGR.DAT"
# Each round: moves down and up, an application moved down and back, the dialog opened and
# left. The run ends at a key wait (status 3); nothing is saved.
round="Down Down Up Up Ctrl+Down Ctrl+Up F3 Esc "
key_stats_rounds "$round" "$work/keys"
key_stats_run "the run" apps "$work/keys" "$work/stats.jsonl" "$work/APPMGR.DAT"
cmp -s "$root/sample/drive-c/_DAT/APPMGR.DAT" "$work/APPMGR.DAT" ||
  { echo "apps_keys: the file changed" >&2; exit 1; }

python3 - "$work/stats.jsonl" <<'PY'
import json, sys
from key_stats import header, rows, startup
kinds = {"5000": "Down (a move through the list)", "4800": "Up (a move through the list)",
         "9100": "Ctrl+Down (an application moved)", "8D00": "Ctrl+Up (an application moved)",
         "3D00": "F3 (the dialog opened)", "011B": "Esc (the dialog left)"}
lines = [json.loads(line) for line in open(sys.argv[1])]
keys = {}
for line in lines:
    if "key" in line and line["key"].upper() in kinds:
        keys.setdefault(kinds[line["key"].upper()], []).append(line)
header(36)
rows(keys, kinds.values(), 36)
startup(lines)
total = next(line["total"] for line in lines if "total" in line)
waits = [line["heap_in_use"] for line in lines if "key" in line]
print(f"heap in use at a key wait: {min(waits)}-{max(waits)} bytes; peak {total['heap_peak']} bytes")
PY
