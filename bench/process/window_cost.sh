#!/usr/bin/env bash
# The window's cost under a virtual X server, for one or more builds side by side: CPU per
# key while keys come at a typing pace, peak memory and threads, CPU while idle, and how many
# of a burst of keys (sent faster than the program reads them) reach the program.
#   bash bench/process/window_cost.sh [GLYFKEEP...]     (default: build/glyfkeep)
# Needs Xvfb and xdotool (scripts/setup.sh test installs both).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
binaries=("$@")
[[ ${#binaries[@]} -gt 0 ]] || binaries=("$root/build/glyfkeep")
paced=400 burst=400
work="$(mktemp -d)"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x500x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
tick="$(getconf CLK_TCK)"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status_field() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }
keys() { local n=$1 k=() i; for ((i = 0; i < n / 2; ++i)); do k+=(Down Up); done; echo "${k[@]}"; }

printf '%-40s %12s %10s %8s %10s %14s\n' "" "CPU ms/key" "peak MiB" "threads" "idle ticks" "burst keys read"
for binary in "${binaries[@]}"; do
  drive="$work/drive-$RANDOM"
  cp -r "$root/sample/drive-c" "$drive"
  stats="$work/stats-$RANDOM.jsonl"
  "$binary" --window --drive-c "$drive" --scale 2 --stats "$stats" 2>/dev/null &
  pid=$!
  window="$(timeout 20 xdotool search --sync --name '^Glyfkeep$' | head -n 1)"
  sleep 0.5

  # Keys at a typing pace (4 ms apart): what each costs the whole process.
  before="$(cpu_ticks $pid)"
  # shellcheck disable=SC2046
  xdotool key --window "$window" --delay 4 $(keys $paced)
  sleep 1
  after="$(cpu_ticks $pid)"
  per_key="$(awk -v t=$((after - before)) -v hz="$tick" -v n=$paced 'BEGIN { printf "%.3f", t * 1000 / hz / n }')"

  # Idle: no key for two seconds.
  idle_from="$(cpu_ticks $pid)"
  sleep 2
  idle=$(( $(cpu_ticks $pid) - idle_from ))
  peak_kb="$(status_field $pid VmHWM)"
  threads="$(status_field $pid Threads)"

  # A burst as fast as xdotool sends, then Esc to end the run; the statistics count the
  # keys the program read.
  # shellcheck disable=SC2046
  xdotool key --window "$window" --delay 0 $(keys $burst)
  sleep 2
  xdotool key --window "$window" Escape 2>/dev/null || true # the release finds no window
  wait $pid || true
  read_keys=$(grep -c '"key"' "$stats" || true)
  burst_read=$((read_keys - paced - 1))
  printf '%-40s %12s %10.1f %8s %10s %10s of %d\n' "$binary" "$per_key" \
    "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" "$threads" "$idle" "$burst_read" $burst
done
