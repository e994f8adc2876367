#!/usr/bin/env bash
# The monkey under the sanitizers: FRAMES frames in all (default 100000), split
# over the seeds (default 1 2 3 4), headless, with the AddressSanitizer and
# UndefinedBehaviorSanitizer build. Each run must end normally, log no error
# and come back to the Room at least once. The seeds run side by side, as many
# at once as there are cores (EC_JOBS to choose).
#   ./scripts/monkey.sh [FRAMES [SEED...]]
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-100000}"
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4)
binary="${EC_BINARY:-build/asan/ear-clinic}"
[ -x "$binary" ] || { ./scripts/install-deps.sh fuzz && ./scripts/build.sh asan; }
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
per_seed=$((frames / ${#seeds[@]}))
work="$(mktemp -d /tmp/ear-clinic-monkey.XXXXXX)"
trap 'rm -rf "$work"' EXIT
jobs="${EC_JOBS:-$(nproc)}"
play() {
  local run="$work/$1" rc=0
  "$binary" --headless --monkey "$1" --frames "$per_seed" --data-dir "$run" --trace "$run.trace" >"$run.out" 2>"$run.err" || rc=$?
  echo "$rc" >"$run.rc"
}
check() {
  local seed=$1 run="$work/$1" summary returns
  if [ "$(cat "$run.rc")" != 0 ]; then
    echo "monkey: seed $seed: the run failed" >&2
    tail -30 "$run.err" >&2
    exit 1
  fi
  if grep -q '"kind":"log","level":"error"' "$run.trace"; then
    echo "monkey: seed $seed logged an error:" >&2
    grep '"kind":"log","level":"error"' "$run.trace" | head -5 >&2
    exit 1
  fi
  summary="$(grep '^monkey:' "$run.out")"
  echo "$summary ($per_seed frames)"
  returns="$(echo "$summary" | sed -E 's/.* ([0-9]+) returns to the Room/\1/')"
  if [ "$returns" -lt 1 ]; then
    echo "monkey: seed $seed never came back to the Room" >&2
    exit 1
  fi
}
for ((i = 0; i < ${#seeds[@]}; i += jobs)); do
  batch=("${seeds[@]:i:jobs}")
  for seed in "${batch[@]}"; do play "$seed" & done
  wait
  for seed in "${batch[@]}"; do check "$seed"; done
done
