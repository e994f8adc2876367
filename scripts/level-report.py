#!/usr/bin/env python3
"""Writes docs/levels.md: the table of `ear-clinic --check-levels` and a small map of each level.

A map is the canal unrolled: the angle around it from -180 to 180 degrees left to right (0 is
straight up, as an instrument's Euler z), the depth from the entry (top) to 3.0 (bottom); the band
the instruments reach (0.3 to 2.8) is lighter. Elements are discs coloured by kind.

    scripts/level-report.py [--game build/release/ear-clinic] [--assets assets] [--out docs/levels.md]
"""
import argparse
import glob
import json
import math
import os
import re
import subprocess
import sys

from pngtools import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))

W, H = 288, 168
MAX_DEPTH = 3.0
REACH = (0.3, 2.8)
DOT = 7
COLOURS = {
    "Debris": (150, 105, 62),
    "Wax": (226, 160, 48),
    "Hair": (48, 36, 30),
    "Pimple": (214, 58, 58),
}
WALL = (236, 170, 148)
WALL_REACH = (246, 196, 176)
GRID = (214, 150, 130)


def level_files(assets):
    return sorted(glob.glob(os.path.join(assets, "Ear Levels", "Level *.json")))


def elements(path):
    with open(path) as f:
        level = json.load(f)
    out = []
    for c in level.get("children", []):
        if c.get("active", True) is False or "template" not in c:
            continue
        x, y, z = c.get("position", [0, 0, 0])
        out.append((c["template"].rsplit("/", 1)[-1], math.degrees(math.atan2(-x, y)), z))
    return out


def draw_map(path, items):
    rows = [bytearray(bytes(WALL) * W) for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            rows[y][x * 3:x * 3 + 3] = bytes(c)

    for y in range(int(REACH[0] / MAX_DEPTH * H), int(REACH[1] / MAX_DEPTH * H)):
        rows[y][:] = bytes(WALL_REACH) * W
    for a in (-90, 0, 90):
        x = int((a + 180) / 360 * (W - 1))
        for y in range(H):
            put(x, y, GRID)
    for kind, angle, depth in items:
        cx = int((angle + 180) / 360 * (W - 1) + 0.5)
        cy = int(depth / MAX_DEPTH * (H - 1) + 0.5)
        colour = COLOURS.get(kind, (120, 120, 120))
        for dy in range(-DOT, DOT + 1):
            for dx in range(-DOT, DOT + 1):
                d = math.hypot(dx, dy)
                if d <= DOT:
                    c = colour
                    if kind == "Pimple" and d <= 2.5:
                        c = (252, 246, 236)      # the white head
                    elif d > DOT - 1:
                        c = tuple(v // 2 for v in colour)  # a dark rim reads on the skin
                    put(cx + dx, cy + dy, c)
    write_png(path, W, H, rows)


ROW = re.compile(r"^\s*(\d+)  (.{36}) (\S+)\s+([\d.]+)\s+(\S+)  (.{15}) (ok|FAIL)$")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "ear-clinic"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "levels.md"))
    args = ap.parse_args()

    r = subprocess.run([args.game, "--check-levels", "--assets", args.assets], capture_output=True, text=True)
    if r.returncode not in (0, 1):
        sys.exit(f"level report: --check-levels failed ({r.returncode}): {r.stderr.strip()}")

    rows, current = [], None
    for line in r.stdout.splitlines():
        m = ROW.match(line)
        if m:
            current = {"level": int(m[1]), "elements": m[2].strip(), "bot": m[3], "seconds": m[4],
                       "screen": m[5], "closest": m[6].strip(), "rules": m[7], "breaks": []}
            rows.append(current)
        elif line.strip().startswith("- ") and current:
            current["breaks"].append(line.strip()[2:])
    summary = r.stdout.strip().splitlines()[-1] if r.stdout.strip() else ""

    out_dir = os.path.dirname(os.path.abspath(args.out))
    maps = os.path.join(out_dir, "levels")
    os.makedirs(maps, exist_ok=True)
    files = level_files(args.assets)
    for i, path in enumerate(files, 1):
        draw_map(os.path.join(maps, f"level-{i:02}.png"), elements(path))

    md = [
        "# The levels at a glance",
        "",
        "Written by `scripts/level-report.sh` from `ear-clinic --check-levels` (see",
        "`docs/level-authoring.md`); do not edit by hand. Each map is the canal unrolled: the angle",
        "around it from -180° (left) through 0° (straight up, the middle line) to 180°, the depth from",
        "the entry (top) to 3.0 (bottom); the lighter band is the depth the instruments reach (0.3 to",
        "2.8). Debris brown, wax amber, hair dark, pimples red with a white head. The screen bot's",
        "seconds (`--bot screen`, which plays from what is drawn, see `docs/bot.md`) stand beside the",
        "bot's; \"stuck\" is a level it gave up on after 180 s, \"failed\" one it burst a pimple in.",
        "",
        "| level | map | elements | bot | seconds | screen bot | closest pimple | rules |",
        "|---:|---|---|---|---:|---:|---|---|",
    ]
    for row in rows:
        rules = row["rules"] if not row["breaks"] else "FAIL: " + "; ".join(row["breaks"])
        md.append(f"| {row['level']} | ![level {row['level']}](levels/level-{row['level']:02}.png) | {row['elements']} "
                  f"| {row['bot']} | {row['seconds']} | {row['screen']} | {row['closest']} | {rules} |")
    md += ["", summary, ""]
    with open(args.out, "w") as f:
        f.write("\n".join(md))
    print(f"level report: {len(rows)} levels -> {os.path.relpath(args.out, ROOT)} ({summary})")
    return 0 if r.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
