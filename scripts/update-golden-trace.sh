#!/usr/bin/env bash
# Rewrites tests/golden/bot-three-levels.jsonl, the trace that GoldenTrace.* compares a seeded
# three-level bot run with. Run it when a change of the run is intended, and commit the file with
# the change: its diff shows what the change did to the run.
#   ./scripts/update-golden-trace.sh [path/to/ear-clinic]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release/ear-clinic}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$game" --headless --seed 7 --bot win --levels 3 --data-dir "$data" --trace "$data/trace.jsonl" >/dev/null
# The data folder is the one thing that differs between runs.
sed "s|$data|<data>|g" "$data/trace.jsonl" > tests/golden/bot-three-levels.jsonl
echo "golden trace: $(wc -l < tests/golden/bot-three-levels.jsonl) lines -> tests/golden/bot-three-levels.jsonl"
