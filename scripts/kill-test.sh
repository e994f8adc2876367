#!/usr/bin/env bash
# The kill test: the headless bot plays on one data folder and is killed with
# SIGKILL at a random moment, N times (default 50). After each kill the save
# file must pass SQLite's integrity check, and the saved progress must never go
# back: the level shown (ULI) never drops, nor the level index (LLI) while the
# authored levels are not all done (after that the game picks levels at random).
#   ./scripts/kill-test.sh [N]          uses build/release/ear-clinic (built if missing)
#   EC_BINARY=build/asan/ear-clinic ./scripts/kill-test.sh 10
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-50}"
binary="${EC_BINARY:-build/release/ear-clinic}"
./scripts/install-deps.sh fuzz  # the SQLite shell
[ -x "$binary" ] || ./scripts/build.sh release
data="$(mktemp -d /tmp/ear-clinic-kill.XXXXXX)"
trap 'rm -rf "$data"' EXIT

value() {  # value KEY: the saved integer, or the default given
  local v
  v="$(sqlite3 "$data/save.db" "SELECT value FROM save_values WHERE key = '$1'" 2>/dev/null || true)"
  echo "${v:-$2}"
}

lli=0 uli=1 started=0
for ((i = 1; i <= kills; i++)); do
  "$binary" --headless --bot win --levels 1000000 --data-dir "$data" --seed "$i" >/dev/null 2>&1 &
  pid=$!
  # Anywhere from start-up to well into play.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", rand() * 1.5 }')"
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "kill-test: run $i ended by itself before the kill" >&2
    exit 1
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  [ -f "$data/save.db" ] || continue  # killed before the store made its file
  started=$((started + 1))
  check="$(sqlite3 "$data/save.db" "PRAGMA integrity_check" 2>&1 || true)"
  if [ "$check" != ok ]; then
    echo "kill-test: after kill $i the save file fails the integrity check: $check" >&2
    exit 1
  fi
  new_lli="$(value LLI 0)" new_uli="$(value ULI 1)" new_done="$(value MLD 0)"
  if [ "$new_uli" -lt "$uli" ] || { [ "$new_done" = 0 ] && [ "$new_lli" -lt "$lli" ]; }; then
    echo "kill-test: after kill $i the saved level went back: LLI $lli -> $new_lli, ULI $uli -> $new_uli" >&2
    exit 1
  fi
  lli="$new_lli" uli="$new_uli"
done
echo "kill-test: $kills kills ($started with a save file), integrity ok, progress never went back (reached ULI $uli)"
