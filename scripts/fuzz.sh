#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, then runs each for a bounded time over a scratch
# copy of its seed corpus (fuzz/corpus/<target>/), all targets at once. Exits non-zero when a
# target found something; the input that caused it is left in build-fuzz/findings/<target>/.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [target...]
#   seconds: the first argument, else $FUZZ_SECONDS, else 20
#   $FUZZ_SEED: libFuzzer's random seed (CI fixes it, so that a run is repeatable; unset, every
#   run explores anew)
#   targets: fuzz_apptable fuzz_bitmap ... (default: all of fuzz/fuzz_*.cpp)
#   $FUZZ_BUILD_DIR: a tree already configured with clang and -DGLYFKEEP_FUZZ=ON (CI's
#   sanitizer tree, which builds them with its tests) to take the targets from instead of
#   configuring build-fuzz
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
if [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    [[ "$name" == fuzz_palmtop ]] || targets+=("$name")
  done
fi

# Longest input per target: the data file is read up to 8776 bytes, so longer inputs only
# repeat the refusal; a bitmap may be as large as a whole-screen capture.
max_len_of() {
  case "$1" in
    fuzz_apptable) echo 9000 ;;
    fuzz_bitmap) echo 17000 ;;
    *) echo 4096 ;;
  esac
}

echo "== building ${#targets[@]} fuzz targets in $build"
if [[ -z "${FUZZ_BUILD_DIR:-}" ]]; then
  CXX="${FUZZ_CXX:-clang++}" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLYFKEEP_FUZZ=ON -DGLYFKEEP_TESTS=OFF -DGLYFKEEP_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)" >/dev/null

# libFuzzer ends without exit handlers, so a target's temporary folders stay: keep them here.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# Every target at once, each for the same time and with the same seed, each with its own
# scratch corpus, findings folder and log; the summary comes once all have ended.
run_target() {
  local target="$1"
  local seeds="$root/fuzz/corpus/$target"
  local scratch="$build/corpus/$target"
  local findings="$build/findings/$target"
  local log="$build/logs/$target.log"
  rm -rf "$scratch" "$findings"
  mkdir -p "$scratch" "$findings" "$(dirname "$log")" "$seeds"
  # New inputs go into the scratch folder (the first one); the seeds are only read.
  "$build/fuzz/$target" "$scratch" "$seeds" -max_total_time="$seconds" \
    -max_len="$(max_len_of "$target")" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_SEED:+-seed="$FUZZ_SEED"} \
    >"$log" 2>&1
}

echo "== ${#targets[@]} targets side by side, ${seconds}s each"
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=("$!")
done

summary=()
status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  log="$build/logs/$target.log"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    summary+=("$target: ${runs:-?} executions, no finding")
  else
    status=1
    summary+=("$target: FINDING (see $log and $build/findings/$target/)")
    grep -E "FUZZ FINDING|check failed|ERROR: |runtime error|SUMMARY" "$log" | head -20 || true
  fi
done

echo "== fuzz summary (${seconds}s per target)"
printf '  %s\n' "${summary[@]}"
exit "$status"
