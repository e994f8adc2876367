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
# A figure measured against a reference from the same run: the ratio is
# printed under it (same arguments, e.g. "/elements:600").
references = {"BM_PhysicsRaycast": "BM_BulletRayTest", "BM_PhysicsRaycastAfterMove": "BM_BulletRayTest",
              "BM_TweenUpdate": "BM_TweenHandWritten", "BM_UpdatePass": "BM_UpdatePassUpdatersOnly"}
times = {b["name"]: b["real_time"] for b in data["benchmarks"]}
for b in data["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    name = b["name"]
    unit = b.get("time_unit", "ns")
    print(f"{name:60s} {b['real_time']:12.1f} {unit}")
    for k, v in b.items():
        if k not in skip and isinstance(v, (int, float)):
            print(f"{name + ' ' + k:60s} {v:12.3f}")
    if b.get("run_type") != "aggregate" and b.get("repetitions", 1) > 1:
        continue  # one ratio per figure: the median's
    family, _, args = b.get("run_name", name).partition("/")
    if family in references:
        ref = references[family] + ("/" + args if args else "") + name[len(b.get("run_name", name)):]
        if times.get(ref, 0) > 0:
            print(f"{name + ' x ' + references[family]:60s} {b['real_time'] / times[ref]:12.2f}")
PY
