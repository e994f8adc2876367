#!/usr/bin/env python3
"""Draws the contact sheet: the key moments of a few seeded bot runs, offscreen, in one PNG.

Each run is first played headless with a trace; the moments (walk-in, a collection, a hurt
pimple, the banners, the unlock pop-up, ...) are found in the traces by their events, then
each moment is drawn by a screenshot run of the same seed and input, which reaches the same
frame. Python's standard library only (the PNGs are read and written here).

    scripts/contact-sheet.py [--game build/release/ear-clinic] [--out docs/contact-sheet.png]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

from pngtools import draw_label, read_png, shrink, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
SCREEN = (540, 960)
SCALE = 2          # each picture is shown at half size
COLUMNS = 4
LABEL_H = 30
SEED = 7

# The runs: name -> extra arguments. Each starts from a fresh data folder, but
# the mixed level's from one where a player has come through levels 1-20, so
# every instrument has been used (its first-use hint is behind it) and the
# instruments show at work. A --start-level run saves nothing, so the folder
# is primed by a run of its own.
RUNS = {
    "first": ["--bot", "win", "--levels", "4"],          # levels 1-3, the unlock, level 4
    "mixed": ["--start-level", "22", "--bot", "win", "--levels", "1"],  # all four instruments
    "fail": ["--start-level", "5", "--bot", "fail", "--levels", "1"],
}
PRIMED = {"mixed": ["--bot", "win", "--levels", "20"]}


class Trace:
    def __init__(self, path):
        with open(path) as f:
            self.lines = [json.loads(line) for line in f if line.strip()]

    def times(self, kind, name=None, **fields):
        out = []
        for e in self.lines:
            if e.get("kind") != kind:
                continue
            if name is not None and e.get("name", e.get("object")) != name:
                continue
            if any(e.get("fields", {}).get(k) != v for k, v in fields.items()):
                continue
            out.append(e["time"])
        return out

    def event(self, name, i=0, **fields):
        t = self.times("event", name, **fields)
        if len(t) <= i:
            raise SystemExit(f"contact sheet: the trace has no {name} #{i} {fields or ''}")
        return t[i]

    def click(self, obj, i=0):
        t = self.times("click", obj)
        if len(t) <= i:
            raise SystemExit(f"contact sheet: the trace has no click on {obj}")
        return t[i]


def moments(tr):
    """(label, run, game time) of every picture, in reading order."""
    first, mixed, fail = tr["first"], tr["mixed"], tr["fail"]
    activations = mixed.times("event", "ActivateNextInstrumentEvent")
    laser_on = activations[-1]
    return [
        ("The Room", "first", first.event("CameraStartAnimationDoneEvent") + 1.3),
        ("Walk-in", "first", first.event("SpawnCharacterEvent") + 1.4),
        ("Zoom to the ear", "first", first.event("FocusOnEarEvent") + 0.42),
        ("Tutorial, level 1", "first", first.event("ActivateNextInstrumentEvent") + 1.0),
        ("The first flake", "first", first.event("EarElementCollectedEvent", 0, EarElementType="Debris") - 0.08),
        ("Level 22", "mixed", mixed.event("EarCameraOnPositionEvent") + 0.9),
        ("Brush, in reach", "mixed", mixed.event("EarElementCollectedEvent", 1, EarElementType="Debris") - 0.05),
        ("Collection burst", "mixed", mixed.event("EarElementCollectedEvent", 2, EarElementType="Debris") + 0.1),
        ("Hook touching wax", "mixed", mixed.event("EarElementCollectedEvent", 0, EarElementType="Wax") - 0.35),
        ("Tweezers and gauge", "mixed", mixed.event("EarElementCollectedEvent", 0, EarElementType="Hair") - 2.0),
        ("Laser", "mixed", laser_on + 2.5),
        ("Win banner", "mixed", mixed.event("EarLevelDoneEvent") + 0.8),
        ("Near miss", "fail", fail.event("SpawnVfxEvent", 0, VfxType="PimpleHit") - 0.1),
        ("Pimple warning", "fail", fail.event("ActivateNextInstrumentEvent") + 1.6),
        ("Hurt pimple, last warning", "fail", fail.event("SpawnVfxEvent", 3, VfxType="PimpleHit") + 0.15),
        ("Fail banner", "fail", fail.event("EarLevelFailedEvent") + 0.8),
        ("Walk-out", "first", first.event("PrepareNexCharacterEvent") + 1.2),
        ("Unlock pop-up", "first", first.click("Next Button") - 0.25),
        ("Back in the Room", "first", first.click("Next Button") + 0.6),
    ]


def run_game(game, data_dir, extra, env):
    cmd = [game, "--seed", str(SEED), "--screen", f"{SCREEN[0]}x{SCREEN[1]}", "--data-dir", data_dir] + extra
    r = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise SystemExit(f"contact sheet: {' '.join(cmd)} failed ({r.returncode}): {r.stderr.strip()}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "ear-clinic"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "contact-sheet.png"))
    args = ap.parse_args()

    env = dict(os.environ)
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="ec-xdg-"))
    env["SDL_VIDEODRIVER"] = "offscreen"
    work = tempfile.mkdtemp(prefix="ec-contact-")

    def fresh_data(name, folder):
        if name in PRIMED:
            shutil.copytree(os.path.join(work, f"{name}-primed"), folder)
        return folder

    traces = {}
    for name, extra in RUNS.items():
        if name in PRIMED:
            run_game(args.game, os.path.join(work, f"{name}-primed"), ["--headless"] + PRIMED[name], env)
        trace = os.path.join(work, f"{name}.jsonl")
        data = fresh_data(name, os.path.join(work, f"{name}-data"))
        run_game(args.game, data, ["--headless", "--trace", trace] + extra, env)
        traces[name] = Trace(trace)
    shots = moments(traces)

    def shoot(i_shot):
        i, (label, run, at) = i_shot
        png = os.path.join(work, f"shot{i:02}.png")
        data = fresh_data(run, os.path.join(work, f"shot{i:02}-data"))
        run_game(args.game, data, RUNS[run] + ["--screenshot", png, "--at", f"{at:.4f}"], env)
        return shrink(*read_png(png), SCALE)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        pictures = list(pool.map(shoot, enumerate(shots)))

    cw, ch = SCREEN[0] // SCALE, SCREEN[1] // SCALE
    rows_n = (len(shots) + COLUMNS - 1) // COLUMNS
    gap = 6
    width = COLUMNS * cw + (COLUMNS + 1) * gap
    height = rows_n * (ch + LABEL_H) + (rows_n + 1) * gap
    canvas = [bytearray(b"\x2a\x22\x20" * width) for _ in range(height)]
    for i, (pic, (label, _, _)) in enumerate(zip(pictures, shots)):
        x0 = gap + (i % COLUMNS) * (cw + gap)
        y0 = gap + (i // COLUMNS) * (ch + LABEL_H + gap)
        for y, line in enumerate(pic):
            canvas[y0 + y][x0 * 3:(x0 + cw) * 3] = line
        draw_label(canvas, x0, y0 + ch, cw, label, label_h=LABEL_H)
    write_png(args.out, width, height, canvas)
    print(f"contact sheet: {len(shots)} moments -> {os.path.relpath(args.out, ROOT)}")


if __name__ == "__main__":
    sys.exit(main())
