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
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
SCREEN = (540, 960)
SCALE = 2          # each picture is shown at half size
COLUMNS = 4
LABEL_H = 30
SEED = 7

# The runs: name -> extra arguments. Each starts from a fresh data folder.
RUNS = {
    "first": ["--bot", "win", "--levels", "4"],          # levels 1-3, the unlock, level 4
    "mixed": ["--start-level", "22", "--bot", "win", "--levels", "1"],  # all four instruments
    "fail": ["--start-level", "5", "--bot", "fail", "--levels", "1"],
}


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
        ("First-use hint", "first", first.event("ActivateNextInstrumentEvent") + 1.0),
        ("Level 22", "mixed", mixed.event("EarCameraOnPositionEvent") + 0.9),
        ("Brush, in reach", "mixed", mixed.event("EarElementCollectedEvent", 1, EarElementType="Debris") - 0.05),
        ("Collection burst", "mixed", mixed.event("EarElementCollectedEvent", 2, EarElementType="Debris") + 0.1),
        ("Hook pulling wax", "mixed", mixed.event("EarElementCollectedEvent", 0, EarElementType="Wax") - 0.35),
        ("Tweezers and gauge", "mixed", mixed.event("EarElementCollectedEvent", 0, EarElementType="Hair") - 2.0),
        ("Laser", "mixed", laser_on + 2.5),
        ("Win banner", "mixed", mixed.event("EarLevelDoneEvent") + 0.8),
        ("Hurt pimple", "fail", fail.event("SpawnVfxEvent", 3, VfxType="PimpleHit") + 0.15),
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


# --- PNG in and out -------------------------------------------------------------------------

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"contact sheet: {path} is not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit(f"contact sheet: {path}: only 8-bit RGB(A) PNGs are read")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ft == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ft == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif ft == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def shrink(w, h, bpp, rows, s):
    """Box filter by s: RGB rows of w//s pixels."""
    out = []
    for y in range(0, h - s + 1, s):
        src = rows[y:y + s]
        line = bytearray()
        for x in range(0, w - s + 1, s):
            for c in range(3):
                total = 0
                for r in src:
                    for dx in range(s):
                        total += r[(x + dx) * bpp + c]
                line.append(total // (s * s))
        out.append(line)
    return out


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- Labels: a 5x7 pixel font, enough for the captions ---------------------------------------

GLYPHS = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001100011100110101100111000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    "-": "00000000000000011111000000000000000", ",": "00000000000000000000001100010001000",
    ".": "00000000000000000000000000110001100", " ": "0" * 35,
}


def draw_label(canvas, x0, y0, width, text, scale=2):
    text = text.upper()
    tw = len(text) * 6 * scale
    x = x0 + (width - tw) // 2
    y = y0 + (LABEL_H - 7 * scale) // 2
    for ch in text:
        bits = GLYPHS.get(ch, GLYPHS[" "])
        for gy in range(7):
            for gx in range(5):
                if bits[gy * 5 + gx] == "1":
                    for sy in range(scale):
                        row = canvas[y + gy * scale + sy]
                        for sx in range(scale):
                            px = (x + gx * scale + sx) * 3
                            row[px:px + 3] = b"\xf5\xee\xe6"
        x += 6 * scale


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "ear-clinic"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "contact-sheet.png"))
    args = ap.parse_args()

    env = dict(os.environ)
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="ec-xdg-"))
    env["SDL_VIDEODRIVER"] = "offscreen"
    work = tempfile.mkdtemp(prefix="ec-contact-")

    traces = {}
    for name, extra in RUNS.items():
        trace = os.path.join(work, f"{name}.jsonl")
        run_game(args.game, os.path.join(work, f"{name}-data"), ["--headless", "--trace", trace] + extra, env)
        traces[name] = Trace(trace)
    shots = moments(traces)

    def shoot(i_shot):
        i, (label, run, at) = i_shot
        png = os.path.join(work, f"shot{i:02}.png")
        data = os.path.join(work, f"shot{i:02}-data")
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
        draw_label(canvas, x0, y0 + ch, cw, label)
    write_png(args.out, width, height, canvas)
    print(f"contact sheet: {len(shots)} moments -> {os.path.relpath(args.out, ROOT)}")


if __name__ == "__main__":
    sys.exit(main())
