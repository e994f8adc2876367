#!/usr/bin/env python3
"""Draws the page's icons into a folder: python3 web/make-icons.py FOLDER

The game's brush (scripts/make-ui-sprites.py draws it for the interface) on a
teal square that fills the whole icon, so it also serves as a maskable icon:
the brush keeps inside the middle 60 %, the safe zone of any mask.

    icon-512.png, icon-192.png   the web app manifest's icons
    apple-touch-icon.png         180 x 180, for iOS home screens
    favicon.png                  32 x 32
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("sprites", os.path.join(HERE, "..", "scripts", "make-ui-sprites.py"))
sprites = importlib.util.module_from_spec(spec)
spec.loader.exec_module(sprites)

ICONS = {"icon-512.png": 512, "icon-192.png": 192, "apple-touch-icon.png": 180, "favicon.png": 32}
TOP, BOTTOM = sprites.hexc("#5fd4c4"), sprites.hexc("#1f7f86")


class IconCanvas(sprites.Canvas):
    """A square canvas on which the 256 x 256 sprite drawings land scaled and centred."""

    def __init__(self, size, share=0.6):
        super().__init__(size, size)
        self.s = size * share / 256.0
        self.o = size * (1.0 - share) / 2.0
        back = ((0, 0, size, size), lambda x, y: -1.0)
        sprites.Canvas.draw(self, back, sprites.vgrad(TOP, BOTTOM, 0, size))

    def draw(self, shape, paint, alpha=1.0):
        (x0, y0, x1, y1), d = shape
        s, o = self.s, self.o
        moved = ((x0 * s + o, y0 * s + o, x1 * s + o, y1 * s + o), lambda x, y: d((x - o) / s, (y - o) / s) * s)
        super().draw(moved, lambda x, y, dist: paint((x - o) / s, (y - o) / s, dist / s), alpha)


def icon(size):
    canvas = IconCanvas(size)
    made = sprites.Canvas
    sprites.Canvas = lambda w, h: canvas  # the brush draws onto the icon
    try:
        return sprites.brush().png()
    finally:
        sprites.Canvas = made


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[0])
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size in ICONS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(icon(size))


if __name__ == "__main__":
    main()
