#!/usr/bin/env bash
# The bot's timed run of all 25 levels, headless, from a fresh data folder,
# and the figures it is held to:
#   wall time of `--bot win --levels 25` on one core (target: under 3 s);
#   each level's length in game time, from the Ear camera's arrival
#   (EarCameraOnPositionEvent) to its end (LevelCompleteEvent), their median
#   (target 15 to 45 s) and maximum (target under 60 s), from a traced run;
#   heap allocations per steady frame of play, per instrument (target 0),
#   from the benchmark BM_BotSteadyFrames.
#   ./scripts/bench-bot.sh                      builds the release preset first
#   BUILD_DIR=build/mine ./scripts/bench-bot.sh uses that build as it is
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${BUILD_DIR:-}" ]; then
  ./scripts/install-deps.sh
  ./scripts/build.sh release >/dev/null
  BUILD_DIR=build/release
fi
exe="$BUILD_DIR/ear-clinic"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One core, no trace: the figure the target is about.
start=$(date +%s.%N)
taskset -c 0 "$exe" --headless --data-dir "$work/timed" --bot win --levels 25 >/dev/null 2>"$work/timed.err" ||
  { cat "$work/timed.err" >&2; echo "bench-bot: the bot's run failed" >&2; exit 1; }
end=$(date +%s.%N)

# The same run again with its trace (the run is deterministic).
"$exe" --headless --data-dir "$work/traced" --bot win --levels 25 --trace "$work/trace.jsonl" >/dev/null 2>&1

python3 - "$work/trace.jsonl" "$start" "$end" <<'PY'
import json, statistics, sys
trace, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
arrived, lengths, failed = None, [], 0
for line in open(trace):
    e = json.loads(line)
    if e.get("kind") != "event":
        continue
    if e["name"] == "EarCameraOnPositionEvent":
        arrived = e["time"]
    elif e["name"] == "LevelCompleteEvent" and arrived is not None:
        lengths.append(e["time"] - arrived)
        failed += not e["fields"]["Success"]
        arrived = None
print(f"{'bot 25 levels wall time (one core)':44s} {end - start:8.3f} s")
print(f"{'levels played':44s} {len(lengths):8d}")
print(f"{'levels failed':44s} {failed:8d}")
for i, t in enumerate(lengths, 1):
    print(f"{'level ' + str(i) + ' length':44s} {t:8.2f} s")
if lengths:
    print(f"{'level length median':44s} {statistics.median(lengths):8.2f} s")
    print(f"{'level length max':44s} {max(lengths):8.2f} s")
    print(f"{'game time of the whole run':44s} {json.loads(open(trace).readlines()[-1])['time']:8.1f} s")
PY

"$BUILD_DIR/ec_bench" --benchmark_filter=BM_BotSteadyFrames --benchmark_format=json >"$work/bench.json" 2>/dev/null
python3 - "$work/bench.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    for k in ("brush", "hook", "tweezers", "laser"):
        print(f"{'steady frame heap allocations, ' + k:44s} {b[k + '_allocs_per_frame']:8.3f} per frame ({int(b[k + '_frames'])} frames)")
PY
