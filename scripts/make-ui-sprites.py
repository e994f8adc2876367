#!/usr/bin/env python3
"""Draws the interface's pictures into assets/UI/Sprites/*.png.

Every picture is built here from simple shapes (circles, capsules, rounded
boxes, strokes) given as signed distances and filled with flat colours, a
cylinder shading for round parts and a dark outline around the whole
silhouette, in the style of casual mobile games. The game loads each PNG as
a UI sprite named by its path below Sprites/ without the extension
("Icons/Brush"). Deterministic: the same bytes on every run. Standard library
only (the PNG is written with zlib here).

    Icons/Brush, Icons/Hook, Icons/Tweezers, Icons/Laser   the instruments
    Elements/Debris, Elements/Wax, Elements/Hair, Elements/Pimple
    Hint/Hand    a pointing hand, its fingertip at (0.30, 0.92) of the picture
    Hint/Arrow   a chunky arrow pointing up
    Banner/Ribbon a ribbon for the win banner

Run from anywhere: python3 scripts/make-ui-sprites.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "UI", "Sprites")

OUTLINE = (0.17, 0.13, 0.22)


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


# --- shapes: each is (bbox, distance(x, y)) in pixels, y down ---------------

def seg_t(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = clamp(((px - ax) * dx + (py - ay) * dy) / l2) if l2 > 0 else 0.0
    ex, ey = px - ax - dx * t, py - ay - dy * t
    return math.sqrt(ex * ex + ey * ey), t


def capsule(a, b, r1, r2=None):
    r2 = r1 if r2 is None else r2
    m = max(r1, r2)
    box = (min(a[0], b[0]) - m, min(a[1], b[1]) - m, max(a[0], b[0]) + m, max(a[1], b[1]) + m)

    def d(x, y):
        dist, t = seg_t(x, y, a[0], a[1], b[0], b[1])
        return dist - (r1 + (r2 - r1) * t)
    return box, d


def circle(c, r):
    return (c[0] - r, c[1] - r, c[0] + r, c[1] + r), lambda x, y: math.hypot(x - c[0], y - c[1]) - r


def ellipse(c, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    m = max(rx, ry)

    def d(x, y):
        lx = (x - c[0]) * ca + (y - c[1]) * sa
        ly = -(x - c[0]) * sa + (y - c[1]) * ca
        k = math.hypot(lx / rx, ly / ry)
        return (k - 1.0) * min(rx, ry)
    return (c[0] - m, c[1] - m, c[0] + m, c[1] + m), d


def rbox(c, hw, hh, r, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    m = math.hypot(hw, hh)

    def d(x, y):
        lx = (x - c[0]) * ca + (y - c[1]) * sa
        ly = -(x - c[0]) * sa + (y - c[1]) * ca
        qx, qy = abs(lx) - hw + r, abs(ly) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return (c[0] - m, c[1] - m, c[0] + m, c[1] + m), d


def stroke(points, r):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r)

    def d(x, y):
        return min(seg_t(x, y, *points[i], *points[i + 1])[0] for i in range(len(points) - 1)) - r
    return box, d


def arc(c, radius, a0, a1, r, steps=24):
    pts = [(c[0] + radius * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
            c[1] + radius * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    return stroke(pts, r)


def polygon(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (min(xs), min(ys), max(xs), max(ys))
    n = len(points)

    def d(x, y):
        best = min(seg_t(x, y, *points[i], *points[(i + 1) % n])[0] for i in range(n))
        inside = False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return box, d


def union(*shapes):
    box = (min(s[0][0] for s in shapes), min(s[0][1] for s in shapes),
           max(s[0][2] for s in shapes), max(s[0][3] for s in shapes))
    return box, lambda x, y: min(s[1](x, y) for s in shapes)


def grow(shape, w):
    (x0, y0, x1, y1), d = shape
    return (x0 - w, y0 - w, x1 + w, y1 + w), lambda x, y: d(x, y) - w


# --- paints: colour of a point ---------------------------------------------

def flat(col):
    return lambda x, y, d: col


def tube(a, b, col, light=0.35, dark=0.35):
    """Cylinder shading across the segment a-b, lit from the upper left."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln, dx / ln
    if nx + ny > 0:  # the normal that points up-left
        nx, ny = -nx, -ny

    def p(x, y, d):
        # how far across the tube, -1 (lit side) .. 1 (shadow side)
        s = -((x - a[0]) * nx + (y - a[1]) * ny)
        width = max(-d + abs(s), 1.0)
        k = clamp(s / width, -1.0, 1.0)
        if k < 0:
            return mix(col, (1, 1, 1), light * (-k) ** 1.5 * 0.9)
        return mix(col, (0, 0, 0), dark * k * k)
    return p


def vgrad(top, bottom, y0, y1):
    return lambda x, y, d: mix(top, bottom, clamp((y - y0) / max(y1 - y0, 1.0)))


def radial(inner, outer, c, r):
    return lambda x, y, d: mix(inner, outer, clamp(math.hypot(x - c[0], y - c[1]) / r))


# --- the canvas -------------------------------------------------------------

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, shape, paint, alpha=1.0):
        (x0, y0, x1, y1), d = shape
        for y in range(max(0, int(y0) - 2), min(self.h, int(y1) + 3)):
            for x in range(max(0, int(x0) - 2), min(self.w, int(x1) + 3)):
                cx, cy = x + 0.5, y + 0.5
                dist = d(cx, cy)
                a = clamp(0.5 - dist) * alpha
                if a <= 0.0:
                    continue
                r, g, b = paint(cx, cy, dist)
                p = self.px[y * self.w + x]
                out_a = a + p[3] * (1 - a)
                for i, v in enumerate((r, g, b)):
                    p[i] = (v * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def outlined(self, parts, width=8.0, col=OUTLINE, shadow=True):
        """Draws the parts [(shape, paint)] over one outline around them all."""
        sil = union(*[s for s, _ in parts])
        if shadow:
            (bx0, by0, bx1, by1), d = grow(sil, width)
            off = width * 0.8
            self.draw(((bx0, by0 + off, bx1, by1 + off), lambda x, y: d(x, y - off)), flat(col), 0.25)
        self.draw(grow(sil, width), flat(col))
        for shape, paint in parts:
            self.draw(shape, paint)

    def png(self):
        w, h = self.w, self.h
        px = self.px
        # Bleed the colour of drawn pixels into the transparent ones around
        # them, so filtering never pulls black into the edges.
        for _ in range(4):
            nxt = []
            for y in range(h):
                for x in range(w):
                    p = px[y * w + x]
                    if p[3] > 0.0:
                        continue
                    acc, n = [0.0, 0.0, 0.0], 0
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        qx, qy = x + dx, y + dy
                        if 0 <= qx < w and 0 <= qy < h:
                            q = px[qy * w + qx]
                            if q[3] > 0.0 or q[0] + q[1] + q[2] > 0.0:
                                acc = [acc[i] + q[i] for i in range(3)]
                                n += 1
                    if n:
                        nxt.append((p, [v / n for v in acc]))
            for p, c in nxt:
                p[0], p[1], p[2] = c
        rows = []
        for y in range(h):
            row = bytearray([0])
            for x in range(w):
                r, g, b, a = px[y * w + x]
                row += bytes((int(clamp(r) * 255 + 0.5), int(clamp(g) * 255 + 0.5),
                              int(clamp(b) * 255 + 0.5), int(clamp(a) * 255 + 0.5)))
            rows.append(bytes(row))

        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# --- the pictures (256 x 256 unless said) -------------------------------------

def brush():
    c = Canvas(256, 256)
    a, b = (62, 204), (140, 122)  # handle, lower left to upper right
    handle = capsule(a, b, 17, 13)
    ferrule = capsule((136, 126), (158, 102), 16)
    # a round tuft of bristles: a scalloped crown around the tip
    centre = (190, 70)
    tufts = [circle(centre, 40)] + [circle((centre[0] + 40 * math.cos(math.radians(k * 30)),
                                            centre[1] + 40 * math.sin(math.radians(k * 30))), 13) for k in range(12)]
    head = union(*tufts)
    parts = [(handle, tube(a, b, hexc("#4f8fe8"))),
             (ferrule, tube((136, 126), (158, 102), hexc("#c9d3de"))),
             (head, radial(hexc("#fffaf0"), hexc("#e6c98e"), (176, 56), 64))]
    c.outlined(parts)
    for k in range(12):  # bristles radiating from the centre
        ang = math.radians(k * 30 + 15)
        c.draw(capsule((centre[0] + 12 * math.cos(ang), centre[1] + 12 * math.sin(ang)),
                       (centre[0] + 44 * math.cos(ang), centre[1] + 44 * math.sin(ang)), 2.2), flat(hexc("#d8b978")))
    c.draw(circle(centre, 9), flat(hexc("#d8b978")))
    c.draw(capsule((74, 184), (118, 136), 4), flat((1, 1, 1)), 0.45)
    c.draw(circle((56, 212), 6), flat(hexc("#2e5fae")))
    return c


def hook():
    c = Canvas(256, 256)
    a, b = (58, 206), (118, 132)  # grip
    grip = capsule(a, b, 20, 17)
    shaft = capsule((116, 134), (184, 62), 7, 6)
    crook = arc((196, 68), 18, 140, 400, 7)
    tip = circle((214, 62), 8)
    metal = hexc("#c4ccd6")
    parts = [(grip, tube(a, b, hexc("#f2a33a"))), (shaft, tube((116, 134), (184, 62), metal)),
             (crook, flat(metal)), (tip, flat(metal))]
    c.outlined(parts)
    for k in range(3):  # grip rings
        t = 0.3 + 0.22 * k
        px, py = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        c.draw(capsule((px - 12, py - 11), (px + 12, py + 11), 3), flat(hexc("#c97a1c")))
    c.draw(capsule((130, 116), (176, 68), 2), flat((1, 1, 1)), 0.7)
    c.draw(arc((196, 68), 18, 200, 300, 2), flat((1, 1, 1)), 0.6)
    return c


def tweezers():
    c = Canvas(256, 256)
    steel, dark = hexc("#cfd6df"), hexc("#8b96a5")
    top = [(56, 206), (112, 120), (200, 44)]
    bottom = [(56, 206), (146, 156), (214, 62)]
    arm1 = stroke(top, 11)
    arm2 = stroke(bottom, 11)
    hinge = circle((54, 208), 17)
    grip1 = capsule((92, 160), (108, 134), 14)
    grip2 = capsule((120, 176), (142, 160), 14)
    parts = [(arm2, tube(bottom[0], bottom[2], mix(steel, dark, 0.25))), (arm1, tube(top[0], top[2], steel)),
             (hinge, radial(steel, dark, (48, 202), 22)),
             (grip1, flat(hexc("#a46de0"))), (grip2, flat(hexc("#8f58cc")))]
    c.outlined(parts)
    for g, step in (((90, 162), (6, -10)), ((118, 180), (10, -7))):  # grip ridges
        for k in range(3):
            x, y = g[0] + step[0] * k, g[1] + step[1] * k
            c.draw(capsule((x - 6, y - 4), (x + 6, y + 4), 1.8), flat(hexc("#6a3aa6")))
    c.draw(stroke([(118, 112), (196, 48)], 2.2), flat((1, 1, 1)), 0.75)
    c.draw(stroke([(156, 144), (208, 70)], 2.0), flat((1, 1, 1)), 0.5)
    return c


def laser():
    c = Canvas(256, 256)
    a, b = (58, 204), (150, 112)
    body = capsule(a, b, 24, 20)
    nose = capsule((148, 114), (172, 90), 14, 9)
    band = capsule((104, 160), (114, 150), 25)
    button = circle((98, 152), 9)
    parts = [(body, tube(a, b, hexc("#eef2f7"))), (band, tube((104, 160), (114, 150), hexc("#e2475a"))),
             (nose, tube((148, 114), (172, 90), hexc("#7c8796")))]
    c.outlined(parts)
    c.draw(button, radial(hexc("#ffd0d6"), hexc("#c9243a"), (95, 149), 10))
    # the beam and its glow
    c.draw(capsule((176, 86), (226, 36), 20), flat(hexc("#ff4a5a")), 0.18)
    c.draw(capsule((176, 86), (226, 36), 11), flat(hexc("#ff6a76")), 0.45)
    c.draw(capsule((176, 86), (226, 36), 4.5), flat(hexc("#fff1f2")))
    c.draw(circle((176, 86), 12), radial((1, 1, 1), hexc("#ff5a68"), (176, 86), 12))
    c.draw(capsule((72, 182), (138, 116), 5), flat((1, 1, 1)), 0.8)
    return c


def debris():
    c = Canvas(128, 128)
    flake = polygon([(22, 60), (40, 30), (70, 22), (100, 36), (108, 66), (92, 96), (58, 106), (30, 92)])
    c.outlined([(flake, radial(hexc("#c9a46a"), hexc("#8a6434"), (52, 44), 80))], width=5)
    for (x, y, r) in ((50, 52, 7), (76, 70, 6), (60, 82, 4), (82, 46, 4)):
        c.draw(circle((x, y), r), flat(hexc("#7a5628")), 0.7)
    return c


def wax():
    c = Canvas(128, 128)
    blob = union(circle((60, 70), 36), circle((84, 52), 22), circle((40, 50), 18))
    c.outlined([(blob, radial(hexc("#ffd46a"), hexc("#d88a12"), (50, 48), 70))], width=5)
    c.draw(ellipse((48, 46), 12, 7, -30), flat((1, 1, 1)), 0.85)
    c.draw(circle((86, 46), 5), flat((1, 1, 1)), 0.7)
    return c


def hair():
    c = Canvas(128, 128)
    strand = stroke([(34, 104), (44, 76), (58, 54), (70, 38), (92, 22)], 5)
    root = circle((32, 106), 12)
    c.outlined([(strand, flat(hexc("#3b2a20"))), (root, radial(hexc("#f6e8d0"), hexc("#d2b48c"), (28, 102), 14))],
               width=5)
    c.draw(stroke([(44, 74), (58, 52), (68, 40)], 1.5), flat(hexc("#8a6a54")))
    return c


def pimple():
    c = Canvas(128, 128)
    halo = circle((64, 68), 46)
    dome = circle((64, 66), 32)
    head = circle((60, 56), 15)
    c.outlined([(halo, radial(hexc("#ff8a8a"), hexc("#e0484c"), (64, 68), 46)),
                (dome, radial(hexc("#ff6d6d"), hexc("#c92f36"), (56, 56), 40)),
                (head, radial((1, 1, 1), hexc("#f4ecd8"), (56, 52), 16))], width=5)
    c.draw(circle((55, 51), 4), flat((1, 1, 1)))
    return c


def hand():
    """A white cartoon hand pointing up, the fingertip near (0.30, 0.92) from the bottom-left."""
    c = Canvas(256, 256)
    skin, shade = hexc("#ffffff"), hexc("#dfe3ec")
    palm = rbox((112, 170), 52, 50, 30, -8)
    index = capsule((82, 130), (76, 26), 19)
    middle = capsule((120, 140), (128, 104), 19)
    ring = capsule((150, 148), (160, 118), 18)
    pinky = capsule((172, 160), (184, 138), 16)
    thumb = capsule((64, 180), (36, 142), 17)
    cuff = rbox((126, 232), 50, 16, 8, -8)
    parts = [(cuff, flat(hexc("#5b8def"))), (palm, vgrad(skin, shade, 120, 222)), (thumb, flat(skin)),
             (pinky, flat(skin)), (ring, flat(skin)), (middle, flat(skin)), (index, vgrad(skin, shade, 10, 140))]
    c.outlined(parts, width=7)
    for a, b in (((104, 118), (108, 130)), ((138, 122), (142, 134)), ((164, 134), (168, 144))):
        c.draw(capsule(a, b, 2.5), flat(hexc("#b7bccb")))
    c.draw(capsule((70, 40), (72, 96), 4), flat((1, 1, 1)), 0.0)
    c.draw(ellipse((76, 36), 9, 6, 0), flat(hexc("#ffe3ec")), 0.8)  # the nail
    return c


def arrow():
    c = Canvas(128, 128)
    head = polygon([(64, 10), (112, 62), (84, 62), (84, 112), (44, 112), (44, 62), (16, 62)])
    c.outlined([(head, vgrad(hexc("#ffffff"), hexc("#ffe07a"), 10, 112))], width=6)
    return c


def ribbon():
    c = Canvas(512, 160)
    left = polygon([(8, 56), (96, 56), (96, 142), (8, 142), (40, 99)])
    right = polygon([(504, 56), (416, 56), (416, 142), (504, 142), (472, 99)])
    band = rbox((256, 82), 196, 54, 18)
    c.outlined([(left, flat(hexc("#c7365a"))), (right, flat(hexc("#c7365a"))),
                (band, vgrad(hexc("#ff7a9a"), hexc("#e0446a"), 28, 136))], width=7)
    c.draw(rbox((256, 52), 176, 8, 6), flat((1, 1, 1)), 0.35)
    return c


PICTURES = {
    "Icons/Brush": brush, "Icons/Hook": hook, "Icons/Tweezers": tweezers, "Icons/Laser": laser,
    "Elements/Debris": debris, "Elements/Wax": wax, "Elements/Hair": hair, "Elements/Pimple": pimple,
    "Hint/Hand": hand, "Hint/Arrow": arrow, "Banner/Ribbon": ribbon,
}


def main():
    for name, make in PICTURES.items():
        path = os.path.join(OUT, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(make().png())
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
