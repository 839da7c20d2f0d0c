# The part the key benchmarks share (sourced): their command line, a work folder removed at
# the end, a headless run of the keys with --stats that must end at a key wait, and the
# Python helpers (key_stats.py beside this file) that print a kind of key's figures.
#   key_stats_setup NAME "$@"   sets root, rounds, binary and work
#   key_stats_rounds ROUND FILE   ROUND's keys $rounds times over into FILE
#   key_stats_run WHAT PROGRAM KEYS STATS FILE   one run of glyfkeep PROGRAM on FILE

key_stats_setup() {
  bench_name="$1"
  shift
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  rounds=50
  if [[ "${1:-}" == "--rounds" ]]; then rounds="$2"; shift 2; fi
  binary="${1:-$root/build/glyfkeep}"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  export PYTHONPATH="$root/bench/process${PYTHONPATH:+:$PYTHONPATH}"
}

key_stats_rounds() {
  local i
  for ((i = 0; i < rounds; ++i)); do printf '%s' "$1"; done >"$2"
}

# The run ends at a key wait (status 3): any other end is the benchmark's failure, with what
# the run said.
key_stats_run() {
  local what="$1" program="$2" keys="$3" stats="$4" file="$5" status=0
  "$binary" "$program" --keys-file "$keys" --stats "$stats" "$file" \
    2>"$work/stderr" || status=$?
  [[ $status -eq 3 ]] || {
    echo "$bench_name: $what ended with status $status, not 3:" >&2
    cat "$work/stderr" >&2
    exit 1
  }
}
