#!/usr/bin/env bash
# What many files at once cost: an export of 26 and of 27 full APPMGR.DAT files (38 icons
# each: 988 and 1,026 .ICN files, each file's icons in a folder of its own) and a convert of
# 1,000 .ICN files into one folder, for one or more builds side by side, each under the usual
# `ulimit -n 1024`.
# Each run writes new files into an emptied folder (the emptying outside the time); the
# minimum and median of the runs in milliseconds, or "failed" with the run's last line.
#   bash bench/process/many_files.sh [--runs N] [GLYFKEEP...]   (default: build/glyfkeep)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs=5
if [[ "${1:-}" == "--runs" ]]; then runs="$2"; shift 2; fi
binaries=("$@")
[[ ${#binaries[@]} -gt 0 ]] || binaries=("$root/build/glyfkeep")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A full APPMGR.DAT: 38 entries of built-in icons, 27 copies of it; 1,000 icon files.
for ((i = 0; i < 38; ++i)); do echo "App &$i | C:\\APP$i.EXE | $((i % 21))"; done >"$work/full.manifest"
"${binaries[0]}" pack "$work/full.manifest" -o "$work/APPMGR.DAT" >/dev/null 2>&1
tables=()
for ((i = 0; i < 27; ++i)); do cp "$work/APPMGR.DAT" "$work/T$i.DAT"; tables+=("$work/T$i.DAT"); done
mkdir "$work/icons"
icons=()
for ((i = 0; i < 1000; ++i)); do
  cp "$root/sample/icons/dice.icn" "$work/icons/i$i.icn"
  icons+=("$work/icons/i$i.icn")
done

now_ns() { date +%s%N; }
# min and median of the runs of one command into the folder out, or "failed".
measure() {
  local times=() i start
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$work/out"
    start=$(now_ns)
    if ! (ulimit -n 1024 && "$@" >/dev/null 2>"$work/err"); then
      printf '%17s' "failed"
      echo "  (...$(head -1 "$work/err" | rev | cut -c1-60 | rev))" >&2
      return
    fi
    times+=($(($(now_ns) - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { printf "%8.1f %8.1f", t[1] / 1e6, t[int((NR + 1) / 2)] / 1e6 }'
}

echo "$runs runs each; min and median ms; ulimit -n 1024; on $(df -T "$work" | awk 'NR == 2 { print $2 }')"
printf '%-40s %17s %17s %17s\n' "" "export 988" "export 1,026" "convert 1,000"
for binary in "${binaries[@]}"; do
  printf '%-40s %17s %17s %17s\n' "$binary" \
    "$(measure "$binary" export "${tables[@]:0:26}" -o "$work/out" --format icn)" \
    "$(measure "$binary" export "${tables[@]}" -o "$work/out" --format icn)" \
    "$(measure "$binary" convert "${icons[@]}" -o "$work/out" --format icn)"
done
