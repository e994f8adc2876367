#!/usr/bin/env bash
# Builds the release benchmarks, runs them and prints one line per figure.
#   ./scripts/bench.sh [--benchmark_filter=REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
./build/release/ec_bench --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null
python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
        "aggregate_name", "aggregate_unit", "error_occurred", "error_message"}
for b in data["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    name = b["name"]
    unit = b.get("time_unit", "ns")
    print(f"{name:60s} {b['real_time']:12.1f} {unit}")
    for k, v in b.items():
        if k not in skip and isinstance(v, (int, float)):
            print(f"{name + ' ' + k:60s} {v:12.3f}")
PY
