#!/usr/bin/env bash
# Every cost beside its floor, measured in the same run, several times, one
# table: figure, ours, floor, ratio (ours / floor; for the headless run the
# goal / ours), the ratio's min–max over the runs, and its target.
# The floors are plain: a hand loop over contiguous values, Bullet's own fresh
# world, a locked queue, a map, SQLite alone, std::function, a bare SDL2 + GL
# window of ours that clears and swaps (bench/floor/BareWindow.cpp); the
# headless run and the early frames have goals, not floors.
# Windowed figures use software GL offscreen (SDL's offscreen driver) unless
# SDL_VIDEODRIVER says otherwise. "caches warm" is a later launch (Mesa's
# shader cache filled, the data folder kept, with the font's atlas); "caches
# off" a first launch (MESA_SHADER_CACHE_DISABLE, a fresh data folder).
# The game's first frame is its loader; "the game's first frame" the first
# it draws itself. A frame lasts from the end of the one before.
#   ./scripts/bench-ratios.sh            builds the release preset first
#   RUNS=3 BUILD_DIR=build/mine ./scripts/bench-ratios.sh
# docs/performance.md holds its output and how to read it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${BUILD_DIR:-}" ]; then
  ./scripts/install-deps.sh
  ./scripts/build.sh release >/dev/null
  BUILD_DIR=build/release
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

echo "bench-ratios: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >&2
timeout 900 python3 - "$BUILD_DIR" "$work" "${RUNS:-5}" <<'PY'
import json, os, re, statistics, subprocess, sys, time

build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
game = os.path.join(build, "ear-clinic")
bare = os.path.join(build, "ec_bare_window")
rows = []  # (figure, ours, floor, ratios, target, unit)

def row(figure, ours, floor, ratios, target, unit):
    rows.append((figure, ours, floor, ratios, target, unit))

# --- Google Benchmark pairs, interleaved repetitions -------------------------
pairs = [
    ("10k position tweens a frame", "BM_TweenUpdate/tweens:10000", "BM_TweenPlainLoop/tweens:10000", "us"),
    ("100k position tweens a frame", "BM_TweenUpdate/tweens:100000", "BM_TweenPlainLoop/tweens:100000", "us"),
    ("ray cast, 60 elements, after a step", "BM_PhysicsRaycast/elements:60", "BM_BulletFreshWorldRayTest/elements:60", "us"),
    ("ray cast, 600 elements, after a step", "BM_PhysicsRaycast/elements:600", "BM_BulletFreshWorldRayTest/elements:600", "us"),
    ("ray cast, 60 elements, after a move", "BM_PhysicsRaycastAfterMove/elements:60", "BM_BulletFreshWorldRayTest/elements:60", "us"),
    ("ray cast, 600 elements, after a move", "BM_PhysicsRaycastAfterMove/elements:600", "BM_BulletFreshWorldRayTest/elements:600", "us"),
    ("bus publish, 4 listeners", "BM_PubSubPublishParameterized/4", "BM_StdFunctionCalls/4", "ns"),
    ("save (as the game sees it)", "BM_SaveManagerSave", "BM_SaveFloorEnqueue", "ns"),
    ("save, with its share of the commit", "BM_SaveManagerSaveSustained", "BM_SqliteUpsertSustained", "us"),
    ("load", "BM_SaveManagerLoad", "BM_SaveFloorLookup", "ns"),
]
names = sorted({n for _, a, b, _ in pairs for n in (a, b)})
regex = "^(" + "|".join(re.escape(n) for n in names) + ")(/repeats:[0-9]+)?$"
out = os.path.join(work, "bench.json")
subprocess.run([os.path.join(build, "ec_bench"), "--benchmark_filter=" + regex, f"--benchmark_repetitions={runs}",
                "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1",
                "--benchmark_format=json", "--benchmark_out=" + out, "--benchmark_out_format=json"],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}
times = {}
for b in json.load(open(out))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    ns = b["real_time"] * scale[b["time_unit"]]
    times.setdefault(re.sub(r"/repeats:\d+$", "", b["run_name"]), []).append(ns)
for figure, a, b, unit in pairs:
    ta, tb = times.get(a, []), times.get(b, [])
    if not ta or not tb:
        continue
    ratios = [x / y for x, y in zip(ta, tb)]
    row(figure, statistics.median(ta) / scale[unit], statistics.median(tb) / scale[unit], ratios, "1.5x", unit)

# --- The headless run: 25 levels, one core, against the goal -----------------
def fresh(name):
    d = os.path.join(work, name)
    subprocess.run(["rm", "-rf", d])
    return d

subprocess.run([game, "--headless", "--seed", "7", "--bot", "win", "--levels", "25", "--data-dir", fresh("traced"),
                "--trace", os.path.join(work, "trace.jsonl")], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
with open(os.path.join(work, "trace.jsonl")) as f:
    last = None
    for last in f:
        pass
game_seconds = json.loads(last)["time"]
walls = []
for i in range(runs):
    start = time.perf_counter()
    subprocess.run(["taskset", "-c", str(os.sched_getaffinity(0).__iter__().__next__()), game, "--headless", "--seed", "7",
                    "--bot", "win", "--levels", "25", "--data-dir", fresh(f"headless{i}")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    walls.append(time.perf_counter() - start)
speeds = [game_seconds / w for w in walls]
row(f"headless 25-level bot run ({game_seconds:.0f} game s), game s per wall s", statistics.median(speeds), 5000.0,
    [5000.0 / s for s in speeds], "1.0 (goal 5000x)", "x")

# --- Windowed: cold start, early frames, draw calls, frame cost -------------
def profile(cmd, env_extra):
    env = dict(os.environ, **env_extra)
    launched = time.clock_gettime(time.CLOCK_BOOTTIME)
    p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=300)
    if p.returncode != 0:
        raise SystemExit(f"bench-ratios: {' '.join(cmd)} failed:\n{p.stderr[-2000:]}")
    got = {}
    for line in p.stdout.splitlines():
        m = re.match(r"(.+?)\s{2,}(?:p50 )?([0-9.]+)", line)
        if m:
            got[m.group(1).strip()] = float(m.group(2))
    if "first frame at boot clock" in got:
        got["cold start ms"] = (got["first frame at boot clock"] - launched) * 1000.0
    if "game frame at boot clock" in got:
        got["game start ms"] = (got["game frame at boot clock"] - launched) * 1000.0
    return got

def windowed(size, seconds, env_extra, name, keep=False):
    folder = os.path.join(work, name) if keep else fresh(name)
    return profile([game, "--screen", size, "--seconds", str(seconds), "--profile", "--data-dir", folder], env_extra)

def floor_window(size, frames, env_extra):
    return profile([bare, size, str(frames)], env_extra)

cache_off = {"MESA_SHADER_CACHE_DISABLE": "true"}
warm = {}
# "warm" is a later launch: Mesa's shader cache filled and the data folder
# kept (with the font's atlas); "off" a first launch: neither.
windowed("540x960", 1, warm, "returning", keep=True)
floor_window("540x960", 2, warm)
for label, env, n in (("warm", warm, runs), ("off", cache_off, max(2, runs // 2))):
    g, f = [], []
    for i in range(n):
        g.append(windowed("540x960", 5, env, "returning" if label == "warm" else f"first{i}", keep=label == "warm"))
        f.append(floor_window("540x960", 2, env))
    ratios = [a["cold start ms"] / b["cold start ms"] for a, b in zip(g, f)]
    row(f"cold start to first frame, caches {label}", statistics.median(a["cold start ms"] for a in g),
        statistics.median(b["cold start ms"] for b in f), ratios, "1.5x" if label == "warm" else "-", "ms")
    row(f"cold start to the game's first frame, caches {label}", statistics.median(a["game start ms"] for a in g),
        statistics.median(b["cold start ms"] for b in f),
        [a["game start ms"] / b["cold start ms"] for a, b in zip(g, f)], "-", "ms")
    row(f"first frame, caches {label}", statistics.median(a["first frame"] for a in g), 100.0,
        [a["first frame"] / 100.0 for a in g], "1.0 (goal 100 ms)", "ms")
    row(f"worst frame of the first 5 s, caches {label}", statistics.median(a["worst frame, first 5 s"] for a in g),
        100.0, [a["worst frame, first 5 s"] / 100.0 for a in g], "1.0 (goal 100 ms)", "ms")
    if label == "warm":
        row("Room draw calls a frame (p50)", statistics.median(a["draw calls"] for a in g), 30.0,
            [a["draw calls"] / 30.0 for a in g], "1.0 (goal 30)", "")
g, f = [], []
for i in range(max(2, runs // 2)):
    g.append(windowed("1080x1920", 5, warm, f"big{i}"))
    f.append(floor_window("1080x1920", 300, warm))
row("whole frame, the Room at 1080x1920, p50", statistics.median(a["whole frame"] for a in g),
    statistics.median(b["whole frame"] for b in f), [a["whole frame"] / b["whole frame"] for a, b in zip(g, f)],
    "6x", "ms")

# --- The table ---------------------------------------------------------------
def num(v, unit):
    if unit == "x":
        return f"{v:,.0f}x"
    s = f"{v:,.3g}" if v < 100 else f"{v:,.0f}"
    return f"{s} {unit}".strip()

print("| figure | ours | floor | ratio | min–max | target |")
print("|---|---|---|---|---|---|")
for figure, ours, floor, ratios, target, unit in rows:
    print(f"| {figure} | {num(ours, unit)} | {num(floor, unit)} | {statistics.median(ratios):.2f} | "
          f"{min(ratios):.2f}–{max(ratios):.2f} | {target} |")
PY
