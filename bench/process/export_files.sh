#!/usr/bin/env bash
# What an export's files cost: 38 files of a full APPMGR.DAT written as .ICN and as PNG into
# an empty folder and into one of 20,000 other entries, for one or more builds side by side.
# Each run writes new files (the export's files are removed between runs, outside the time);
# minimum and median of the runs, in milliseconds.
#   bash bench/process/export_files.sh [--runs N] [GLYFKEEP...]   (default: build/glyfkeep)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs=25
if [[ "${1:-}" == "--runs" ]]; then runs="$2"; shift 2; fi
binaries=("$@")
[[ ${#binaries[@]} -gt 0 ]] || binaries=("$root/build/glyfkeep")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A full APPMGR.DAT: 38 entries, the sample's four icon files and the 21 built-in icons.
icons=("$root"/sample/icons/*.icn)
for ((i = 0; i < 38; ++i)); do
  if ((i % 2 == 0)); then
    echo "App &$i | C:\\APP$i.EXE | ${icons[i / 2 % ${#icons[@]}]}"
  else
    echo "Built &$i | | $((i % 21))"
  fi
done >"$work/full.manifest"
"${binaries[0]}" pack "$work/full.manifest" -o "$work/APPMGR.DAT" >/dev/null

mkdir "$work/crowded"
(cd "$work/crowded" && seq -f "other-%05g.txt" 20000 | xargs touch)

now_ns() { date +%s%N; }
# min and median of the runs of one export into folder.
measure() {
  local binary=$1 format=$2 folder=$3 times=() i start
  for ((i = 0; i < runs + 1; ++i)); do
    find "$folder" -maxdepth 1 -name "[0-9][0-9]-*" -delete
    start=$(now_ns)
    "$binary" export "$work/APPMGR.DAT" -o "$folder" --format "$format" >/dev/null
    ((i == 0)) || times+=($(($(now_ns) - start)))
  done
  [[ $(find "$folder" -maxdepth 1 -name "[0-9][0-9]-*" | wc -l) -eq 38 ]] || {
    echo "the export did not write 38 files" >&2
    exit 1
  }
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { printf "%8.2f %8.2f", t[1] / 1e6, t[int((NR + 1) / 2)] / 1e6 }'
}

echo "$runs runs each, after a warm-up; min and median ms of one export of 38 new files"
printf '%-44s %-6s %17s %17s\n' "" "" "empty folder" "20,000 entries"
for binary in "${binaries[@]}"; do
  for format in icn png; do
    mkdir -p "$work/empty"
    printf '%-44s %-6s %17s %17s\n' "$binary" "$format" \
      "$(measure "$binary" "$format" "$work/empty")" \
      "$(measure "$binary" "$format" "$work/crowded")"
    rm -rf "$work/empty"
  done
done
