#!/usr/bin/env python3
"""Writes the Room's furniture: assets/Room/Room.json (the room and what stands in it) and
assets/Room/Chair.json (the treatment chair, which turns into place on a fresh start).

Everything is built from the engine's shapes (rounded boxes, lathed outlines, swept tubes,
spheres): oak floor with plank seams, two-tone walls with a chair rail and skirting boards, a
panelled door in its frame, a glass-fronted cabinet, a plant, a rug, a pendant lamp and an
examination lamp, a wall clock, the doctor's cart with instruments, and a poster of the ear
(outer ear, canal, eardrum and inner ear). Colours and sizes are the tables below; the output is
plain scene data, the same bytes on every run. Run from anywhere: python3 scripts/make-room.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Room")


def r4(v):
    return [round(x, 4) for x in v]


def mesh(shape, **p):
    m = {"shape": shape}
    for k, v in p.items():
        if isinstance(v, list):
            m[k] = [r4(x) if isinstance(x, (list, tuple)) else round(x, 4) for x in v]
        else:
            m[k] = round(v, 4) if isinstance(v, float) else v
    return m


def obj(name, m=None, color=None, pos=(0, 0, 0), rot=None, scale=None, children=None, comps=None, **material):
    o = {"name": name}
    if any(pos):
        o["position"] = r4(pos)
    if rot:
        o["rotation"] = r4(rot)
    if scale:
        o["scale"] = r4(scale)
    cs = []
    if m is not None:
        c = {"type": "MeshRenderer", "mesh": m, "color": r4(color) + ([1] if len(color) == 3 else [])}
        c.update({k: (r4(v) if isinstance(v, (list, tuple)) else v) for k, v in material.items()})
        cs.append(c)
    cs += comps or []
    if cs:
        o["components"] = cs
    if children:
        o["children"] = children
    return o


def rbox(size, radius, segments=8):
    return mesh("roundedBox", size=list(size), radius=radius, segments=segments)


# --- Palette ------------------------------------------------------------------------------------

WALL = [0.97, 0.91, 0.81]          # warm cream
WAINSCOT = [0.58, 0.79, 0.75]      # soft mint
TRIM = [0.98, 0.96, 0.92]          # rails, skirting, frames
OAK = [0.76, 0.55, 0.37]
SEAM = [0.55, 0.38, 0.25]
DOOR = [0.7, 0.5, 0.34]
CHROME = [0.84, 0.86, 0.89]
TEAL = [0.19, 0.6, 0.64]
TEAL_DARK = [0.14, 0.46, 0.5]
CERAMIC = [0.97, 0.97, 0.98]
SKIN = [0.98, 0.78, 0.66]
SKIN_DARK = [0.86, 0.55, 0.46]
CANAL = [0.88, 0.46, 0.44]
WOOD = dict(noise=0.22, noiseScale=5, smoothness=0.35)
PAINT = dict(smoothness=0.12)  # no mottling: the walls fill the screen, and noise is paid per pixel
METAL = dict(smoothness=0.92)

# Room extents (the camera looks along +z at the chair at the origin).
BACK_Z = 2.95
WALL_H = 4.6
DOOR_X, DOOR_W, DOOR_H = 1.5, 0.9, 2.1
SIDE_X = 3.25
RAIL_Y = 1.0


# --- Walls, floor and trim ----------------------------------------------------------------------

def walls():
    out = []
    left_w = (DOOR_X - DOOR_W / 2) + SIDE_X   # back wall left of the door
    right_w = SIDE_X - (DOOR_X + DOOR_W / 2)
    lx = -SIDE_X + left_w / 2
    rx = DOOR_X + DOOR_W / 2 + right_w / 2
    out.append(obj("Floor", mesh("box", size=[6.4, 0.1, 8]), OAK, pos=(0, -0.05, -0.8), **WOOD))
    for i, x in enumerate((-2.4, -1.6, -0.8, 0.0, 0.8, 1.6, 2.4)):
        out.append(obj(f"Floor Seam {i}", mesh("box", size=[0.012, 0.004, 8]), SEAM, pos=(x + 0.4, 0.001, -0.8)))
    # Upper walls.
    out.append(obj("Back Wall Left", mesh("box", size=[left_w, WALL_H, 0.1]), WALL, pos=(lx, WALL_H / 2, BACK_Z), **PAINT))
    out.append(obj("Back Wall Right", mesh("box", size=[right_w, WALL_H, 0.1]), WALL, pos=(rx, WALL_H / 2, BACK_Z), **PAINT))
    out.append(obj("Back Wall Top", mesh("box", size=[DOOR_W, WALL_H - DOOR_H, 0.1]), WALL,
                   pos=(DOOR_X, DOOR_H + (WALL_H - DOOR_H) / 2, BACK_Z), **PAINT))
    out.append(obj("Left Wall", mesh("box", size=[0.1, WALL_H, 7.6]), WALL, pos=(-SIDE_X, WALL_H / 2, -0.8), **PAINT))
    out.append(obj("Right Wall", mesh("box", size=[0.1, WALL_H, 7.6]), WALL, pos=(SIDE_X, WALL_H / 2, -0.8), **PAINT))
    out.append(obj("Ceiling", mesh("box", size=[6.6, 0.05, 7.8]), [0.99, 0.97, 0.94], pos=(0, 4.62, -0.8)))
    # Lower walls: a mint wainscot under a white rail, white skirting at the floor.
    z = BACK_Z - 0.055
    out.append(obj("Wainscot Back Left", mesh("box", size=[left_w, RAIL_Y, 0.012]), WAINSCOT, pos=(lx, RAIL_Y / 2, z), **PAINT))
    out.append(obj("Wainscot Back Right", mesh("box", size=[right_w, RAIL_Y, 0.012]), WAINSCOT, pos=(rx, RAIL_Y / 2, z), **PAINT))
    out.append(obj("Wainscot Left", mesh("box", size=[0.012, RAIL_Y, 7.6]), WAINSCOT, pos=(-SIDE_X + 0.055, RAIL_Y / 2, -0.8), **PAINT))
    out.append(obj("Wainscot Right", mesh("box", size=[0.012, RAIL_Y, 7.6]), WAINSCOT, pos=(SIDE_X - 0.055, RAIL_Y / 2, -0.8), **PAINT))
    out.append(obj("Rail Back Left", rbox([left_w, 0.05, 0.04], 0.015), TRIM, pos=(lx, RAIL_Y, z - 0.01), smoothness=0.4))
    out.append(obj("Rail Back Right", rbox([right_w, 0.05, 0.04], 0.015), TRIM, pos=(rx, RAIL_Y, z - 0.01), smoothness=0.4))
    out.append(obj("Rail Left", rbox([0.04, 0.05, 7.6], 0.015), TRIM, pos=(-SIDE_X + 0.065, RAIL_Y, -0.8), smoothness=0.4))
    out.append(obj("Rail Right", rbox([0.04, 0.05, 7.6], 0.015), TRIM, pos=(SIDE_X - 0.065, RAIL_Y, -0.8), smoothness=0.4))
    out.append(obj("Skirting Back Left", rbox([left_w, 0.12, 0.035], 0.01), TRIM, pos=(lx, 0.06, z - 0.01), smoothness=0.4))
    out.append(obj("Skirting Back Right", rbox([right_w, 0.12, 0.035], 0.01), TRIM, pos=(rx, 0.06, z - 0.01), smoothness=0.4))
    out.append(obj("Skirting Left", rbox([0.035, 0.12, 7.6], 0.01), TRIM, pos=(-SIDE_X + 0.065, 0.06, -0.8), smoothness=0.4))
    out.append(obj("Skirting Right", rbox([0.035, 0.12, 7.6], 0.01), TRIM, pos=(SIDE_X - 0.065, 0.06, -0.8), smoothness=0.4))
    return out


def door():
    out = []
    z = BACK_Z - 0.06
    fw = 0.08
    out.append(obj("Door Frame Left", rbox([fw, DOOR_H + fw, 0.1], 0.02), TRIM, pos=(DOOR_X - DOOR_W / 2 - fw / 2 + 0.01, (DOOR_H + fw) / 2, z), smoothness=0.4))
    out.append(obj("Door Frame Right", rbox([fw, DOOR_H + fw, 0.1], 0.02), TRIM, pos=(DOOR_X + DOOR_W / 2 + fw / 2 - 0.01, (DOOR_H + fw) / 2, z), smoothness=0.4))
    out.append(obj("Door Frame Top", rbox([DOOR_W + 2 * fw, fw, 0.1], 0.02), TRIM, pos=(DOOR_X, DOOR_H + fw / 2, z), smoothness=0.4))
    dw, dh = 0.86, 2.04
    leaf = [
        obj("Door", rbox([dw, dh, 0.05], 0.018), DOOR, pos=(-dw / 2 - 0.01, dh / 2 + 0.01, 0), **WOOD),
        obj("Door Panel Top", rbox([0.6, 0.8, 0.02], 0.03), [0.76, 0.56, 0.39], pos=(-dw / 2 - 0.01, 1.5, -0.03), **WOOD),
        obj("Door Panel Bottom", rbox([0.6, 0.62, 0.02], 0.03), [0.76, 0.56, 0.39], pos=(-dw / 2 - 0.01, 0.52, -0.03), **WOOD),
        obj("Door Rose", mesh("cylinder", radius=0.035, height=0.015, segments=16), [0.92, 0.78, 0.42],
            pos=(-dw + 0.08, 1.0, -0.035), rot=(90, 0, 0), **METAL),
        obj("Door Handle", mesh("sweep", path=[(0, 0, 0), (0.0, 0.0, -0.05), (0.05, 0.0, -0.07), (0.12, 0.0, -0.07)],
                                radius=0.013, segments=8, rings=10), [0.92, 0.78, 0.42], pos=(-dw + 0.08, 1.0, -0.035), **METAL),
    ]
    out.append(obj("Door Hinge", pos=(DOOR_X + DOOR_W / 2 - 0.01, 0, BACK_Z - 0.09), rot=(0, 105, 0), children=leaf))
    # Behind the door: a lit corridor.
    # Lit by its own glow: a light of its own would cost every pixel of the frame.
    out.append(obj("Hallway", mesh("box", size=[1.6, 2.6, 0.1]), [0.86, 0.8, 0.72], pos=(DOOR_X, 1.3, 3.9),
                   emission=[0.42, 0.36, 0.28], **PAINT))
    out.append(obj("Hallway Floor", mesh("box", size=[1.6, 0.08, 1]), [0.62, 0.5, 0.4], pos=(DOOR_X, -0.04, 3.4), **WOOD))
    return out


def window():
    x = -SIDE_X + 0.06
    return [
        obj("Window Glass", mesh("box", size=[0.02, 1.0, 1.4]), [0.7, 0.86, 0.97], pos=(x, 1.75, 0.6),
            emission=[0.45, 0.55, 0.62], smoothness=0.9),
        obj("Window Frame", mesh("box", size=[0.05, 1.1, 1.5]), TRIM, pos=(x + 0.02, 1.75, 0.6), scale=(1, 1, 1)),
        obj("Window Sill", rbox([0.16, 0.05, 1.6], 0.02), TRIM, pos=(x + 0.06, 1.2, 0.6), smoothness=0.4),
    ]


# --- Furniture ----------------------------------------------------------------------------------

def cabinet():
    x, z = -1.75, BACK_Z - 0.3
    w, h, d = 0.9, 1.3, 0.42
    shelf = []
    jars = [(-0.28, 0.1, [0.55, 0.82, 0.92]), (-0.05, 0.08, [0.98, 0.8, 0.55]), (0.2, 0.11, [0.62, 0.9, 0.66])]
    for i, (jx, jr, c) in enumerate(jars):
        outline = [(0, 0), (jr, 0), (jr, 0), (jr, 0.16 + jr * 0.4), (jr * 0.7, 0.2 + jr * 0.5), (jr * 0.7, 0.24 + jr * 0.5),
                   (0, 0.24 + jr * 0.5)]
        shelf.append(obj(f"Jar {i}", mesh("lathe", outline=outline, segments=16), c, pos=(jx, h + 0.01, 0), smoothness=0.7))
    books = [(-0.3, 0.06, 0.3, [0.85, 0.35, 0.35]), (-0.23, 0.05, 0.26, [0.3, 0.5, 0.8]), (-0.17, 0.07, 0.32, [0.95, 0.75, 0.3])]
    for i, (bx, bw, bh, c) in enumerate(books):
        shelf.append(obj(f"Book {i}", rbox([bw, bh, 0.24], 0.01), c, pos=(bx, 0.86 + bh / 2, 0.02), smoothness=0.3))
    shelf.append(obj("Box", rbox([0.3, 0.16, 0.26], 0.02), [0.96, 0.96, 0.97], pos=(0.18, 0.94, 0.02), smoothness=0.4))
    shelf.append(obj("Box Cross", rbox([0.07, 0.07, 0.01], 0.005), [0.9, 0.3, 0.32], pos=(0.18, 0.95, -0.115)))
    return [obj("Cabinet", pos=(x, 0, z), children=[
        obj("Cabinet Body", rbox([w, h, d], 0.04, 8), CERAMIC, pos=(0, h / 2, 0), smoothness=0.5),
        obj("Cabinet Base", rbox([w - 0.04, 0.08, d - 0.04], 0.02), [0.8, 0.82, 0.85], pos=(0, 0.04, 0)),
        obj("Cabinet Door Low", rbox([w - 0.08, 0.6, 0.03], 0.025), [0.95, 0.95, 0.96], pos=(0, 0.42, -d / 2), smoothness=0.5),
        obj("Cabinet Shelf", rbox([w - 0.1, 0.025, d - 0.06], 0.01), [0.86, 0.9, 0.92], pos=(0, 0.86, 0), smoothness=0.5),
        obj("Cabinet Back", mesh("box", size=[w - 0.08, 0.4, 0.01]), WAINSCOT, pos=(0, 1.08, d / 2 - 0.04), **PAINT),
        obj("Cabinet Handle", mesh("sweep", path=[(-0.08, 0, 0), (-0.07, 0, -0.03), (0.07, 0, -0.03), (0.08, 0, 0)],
                                   radius=0.01, segments=6, rings=10), CHROME, pos=(0, 0.6, -d / 2 - 0.015), **METAL),
        *shelf,
    ])]


def plant(name, x, z, scale):
    leaves = []
    for i in range(7):
        a = i * 2.4
        tilt = 0.55 + 0.12 * (i % 3)
        tip = (math.cos(a) * tilt * 0.5, 0.55 + 0.12 * (i % 2), math.sin(a) * tilt * 0.5)
        path = [(0, 0.25, 0), (tip[0] * 0.4, 0.5, tip[2] * 0.4), (tip[0] * 0.85, tip[1] + 0.05, tip[2] * 0.85), tip]
        leaves.append(obj(f"Leaf {i}", mesh("sweep", path=path, profile=[0.012, 0.06, 0.07, 0.01], segments=6, rings=8),
                          [0.28 + 0.05 * (i % 3), 0.6 + 0.05 * (i % 2), 0.32], scale=(1, 1, 1), smoothness=0.45))
    pot = [(0, 0), (0.14, 0), (0.14, 0), (0.19, 0.36), (0.2, 0.36), (0.2, 0.36), (0.2, 0.4), (0.17, 0.4), (0.17, 0.4), (0.0, 0.38)]
    return obj(name, pos=(x, 0, z), scale=(scale, scale, scale), children=[
        obj("Pot", mesh("lathe", outline=pot, segments=18), [0.86, 0.5, 0.36], smoothness=0.35),
        obj("Soil", mesh("cylinder", radius=0.17, height=0.02, segments=16), [0.3, 0.2, 0.14], pos=(0, 0.38, 0)),
        *leaves,
    ])


def rug():
    edge = [(0, 0), (1.2, 0), (1.24, 0.006), (1.24, 0.012), (1.2, 0.016), (0, 0.016)]
    return [
        obj("Rug", mesh("lathe", outline=edge, segments=40), [0.95, 0.68, 0.55], pos=(0, 0.002, 0), scale=(1, 1, 0.82),
            smoothness=0.05),
        obj("Rug Border", mesh("torus", radius=1.08, thickness=0.04, segments=40, rings=4), [0.99, 0.93, 0.84],
            pos=(0, 0.018, 0), scale=(1, 0.12, 0.82), smoothness=0.05),
    ]


def pendant_lamp():
    shade = [(0.04, 0.0), (0.05, 0.0), (0.05, 0.0), (0.2, -0.16), (0.27, -0.26), (0.27, -0.26), (0.25, -0.27)]
    return obj("Pendant Lamp", pos=(0, 3.0, -0.4), children=[
        obj("Lamp Cord", mesh("cylinder", radius=0.008, height=1.6, segments=6), [0.25, 0.24, 0.24], pos=(0, 0.8, 0)),
        obj("Lamp Cap", mesh("cylinder", radius=0.045, height=0.06, segments=12), [0.9, 0.75, 0.4], pos=(0, 0.0, 0), **METAL),
        obj("Lamp Shade", mesh("lathe", outline=shade, segments=28), [0.98, 0.82, 0.45], doubleSided=True, smoothness=0.6),
        obj("Lamp Bulb", mesh("sphere", radius=0.07, segments=14, rings=8), [1, 0.95, 0.8], pos=(0, -0.14, 0),
            emission=[1, 0.85, 0.55], unlit=True),
    ])


def exam_lamp():
    base = [(0, 0), (0.2, 0), (0.2, 0.02), (0.16, 0.05), (0.03, 0.06), (0, 0.06)]
    head = [(0, -0.02), (0.09, -0.02), (0.1, 0.0), (0.1, 0.0), (0.07, 0.07), (0.03, 0.1), (0, 0.1)]
    arm = [(0, 1.55, 0), (0.12, 1.72, 0.0), (0.35, 1.76, 0.0), (0.5, 1.66, 0.0)]
    return obj("Exam Lamp", pos=(-1.5, 0, 0.95), rot=(0, -25, 0), children=[
        obj("Lamp Base", mesh("lathe", outline=base, segments=20), CERAMIC, smoothness=0.5),
        obj("Lamp Pole", mesh("cylinder", radius=0.018, height=1.5, segments=10), CHROME, pos=(0, 0.8, 0), **METAL),
        obj("Lamp Arm", mesh("sweep", path=arm, radius=0.016, segments=8, rings=12), CHROME, **METAL),
        obj("Lamp Head", mesh("lathe", outline=head, segments=20), CERAMIC, pos=(0.52, 1.6, 0), rot=(0, 0, 150),
            smoothness=0.5, children=[
                obj("Lamp Glass", mesh("cylinder", radius=0.085, height=0.01, segments=20), [1, 0.97, 0.86],
                    pos=(0, -0.025, 0), emission=[1, 0.92, 0.7], unlit=True)]),
    ])


def clock():
    face = [(0, 0), (0.2, 0), (0.22, 0.015), (0.22, 0.04), (0.2, 0.05), (0, 0.05)]
    return obj("Clock", pos=(0.35, 2.75, BACK_Z - 0.06), rot=(-90, 0, 0), children=[
        obj("Clock Rim", mesh("lathe", outline=face, segments=22), [0.95, 0.62, 0.45], smoothness=0.5),
        obj("Clock Face", mesh("cylinder", radius=0.185, height=0.01, segments=28), [0.99, 0.98, 0.95], pos=(0, 0.05, 0)),
        obj("Clock Hour", rbox([0.02, 0.012, 0.1], 0.005), [0.2, 0.2, 0.22], pos=(0.025, 0.062, 0.035), rot=(0, 35, 0)),
        obj("Clock Minute", rbox([0.014, 0.012, 0.15], 0.005), [0.2, 0.2, 0.22], pos=(-0.05, 0.064, 0.04), rot=(0, -50, 0)),
    ])


def cart():
    x, z = -1.05, 0.35
    w, d = 0.58, 0.42
    legs = []
    for i, (lx, lz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        px, pz = lx * (w / 2 - 0.04), lz * (d / 2 - 0.04)
        legs.append(obj(f"Cart Leg {i}", mesh("cylinder", radius=0.014, height=0.74, segments=8), CHROME,
                        pos=(px, 0.43, pz), **METAL))
        legs.append(obj(f"Cart Wheel {i}", mesh("sphere", radius=0.03, segments=10, rings=6), [0.25, 0.26, 0.28],
                        pos=(px, 0.03, pz), smoothness=0.4))
    top_y = 0.82
    bud_jar = [(0, 0), (0.045, 0), (0.045, 0), (0.045, 0.11), (0.045, 0.11), (0.0, 0.11)]
    otoscope = [(0, 0), (0.018, 0), (0.02, 0.09), (0.026, 0.1), (0.026, 0.12), (0.012, 0.17), (0.004, 0.19), (0, 0.19)]
    bottle = [(0, 0), (0.04, 0), (0.04, 0), (0.042, 0.12), (0.02, 0.15), (0.014, 0.17), (0.014, 0.19), (0, 0.19)]
    tools = [
        obj("Tray", mesh("lathe", outline=[(0, 0), (0.15, 0), (0.17, 0.02), (0.175, 0.022), (0.16, 0.01), (0, 0.008)],
                         segments=24), CHROME, pos=(0.07, top_y + 0.02, 0.02), scale=(1, 1, 0.7), **METAL),
        obj("Bud Jar", mesh("lathe", outline=bud_jar, segments=16), [0.8, 0.92, 0.98, 0.55], pos=(-0.18, top_y + 0.02, 0.08),
            smoothness=0.9),
        obj("Buds", mesh("sphere", radius=0.04, segments=10, rings=6), [0.99, 0.99, 1.0], pos=(-0.18, top_y + 0.15, 0.08),
            scale=(1, 0.5, 1)),
        obj("Otoscope", mesh("lathe", outline=otoscope, segments=14), [0.25, 0.27, 0.32], pos=(0.03, top_y + 0.04, 0.0),
            rot=(0, 0, 80), smoothness=0.6),
        obj("Spray", mesh("lathe", outline=bottle, segments=14), [0.45, 0.72, 0.92], pos=(0.2, top_y + 0.02, 0.1), smoothness=0.6),
        obj("Towel", rbox([0.2, 0.04, 0.14], 0.018), [0.62, 0.84, 0.85], pos=(0.0, 0.38, 0.0), noise=0.08, noiseScale=40),
    ]
    return obj("Cart", pos=(x, 0, z), children=[
        obj("Cart Top", rbox([w, 0.04, d], 0.018), [0.96, 0.96, 0.97], pos=(0, top_y, 0), smoothness=0.6),
        obj("Cart Shelf", rbox([w - 0.04, 0.03, d - 0.04], 0.014), [0.96, 0.96, 0.97], pos=(0, 0.32, 0), smoothness=0.6),
        *legs,
        *tools,
    ])


# --- The poster: an ear, its canal, the eardrum and the inner ear -------------------------------

def poster():
    x, y, z = -0.6, 1.62, BACK_Z - 0.07
    flat = 0.012  # the drawing's depth off the paper
    helix = [(-0.03, -0.2), (-0.12, -0.14), (-0.17, 0.0), (-0.15, 0.15), (-0.06, 0.23), (0.05, 0.21), (0.1, 0.12),
             (0.09, 0.02)]
    antihelix = [(-0.02, -0.1), (-0.08, -0.02), (-0.08, 0.08), (-0.03, 0.14), (0.03, 0.15)]
    canal = [(0.05, -0.01), (0.13, -0.02), (0.2, 0.01), (0.26, 0.0)]
    cochlea = []
    for i in range(22):
        a = i * 0.55
        rr = 0.045 * (1 - i / 26)
        cochlea.append((0.33 + rr * math.cos(a), -0.05 + rr * math.sin(a)))

    def path(points, depth):
        return [[p[0], p[1], -depth] for p in points]

    drawing = [
        obj("Ear Shape", mesh("sphere", radius=0.2, segments=18, rings=8), SKIN, pos=(-0.04, 0.02, -flat),
            scale=(0.72, 1.12, 0.05), smoothness=0.2),
        obj("Ear Lobe", mesh("sphere", radius=0.07, segments=12, rings=6), SKIN, pos=(-0.07, -0.19, -flat),
            scale=(1.0, 0.9, 0.08), smoothness=0.2),
        obj("Ear Helix", mesh("sweep", path=path(helix, flat * 2), profile=[0.02, 0.028, 0.03, 0.026, 0.018], segments=8,
                              rings=16), SKIN_DARK, smoothness=0.25),
        obj("Ear Antihelix", mesh("sweep", path=path(antihelix, flat * 2), profile=[0.014, 0.018, 0.012], segments=8,
                                  rings=16), SKIN_DARK, smoothness=0.25),
        obj("Ear Concha", mesh("sphere", radius=0.06, segments=12, rings=6), [0.74, 0.36, 0.36], pos=(0.02, -0.02, -flat * 1.6),
            scale=(0.9, 1.05, 0.1), smoothness=0.3),
        obj("Ear Canal", mesh("sweep", path=path(canal, flat * 1.8), profile=[0.03, 0.026, 0.022], segments=8, rings=12),
            CANAL, smoothness=0.4),
        obj("Eardrum", mesh("sphere", radius=0.04, segments=14, rings=8), [0.7, 0.75, 0.9], pos=(0.27, 0.0, -flat * 1.8),
            scale=(0.25, 1.0, 0.2), smoothness=0.6),
        obj("Ossicles", mesh("sweep", path=path([(0.28, 0.02), (0.3, 0.05), (0.33, 0.04), (0.34, 0.0)], flat * 2),
                                 radius=0.01, segments=6, rings=10), [0.96, 0.93, 0.84], smoothness=0.3),
        obj("Cochlea", mesh("sweep", path=path(cochlea, flat * 2), profile=[0.014, 0.011, 0.008], segments=6, rings=26),
            [0.98, 0.75, 0.55], smoothness=0.3),
        obj("Semicircular Canals", mesh("torus", radius=0.04, thickness=0.008, segments=20, rings=6), [0.98, 0.75, 0.55],
            pos=(0.36, 0.06, -flat * 2), rot=(90, 0, 0), smoothness=0.3),
    ]
    return obj("Poster", pos=(x, y, z), children=[
        obj("Poster Frame", rbox([0.84, 1.08, 0.03], 0.012), [0.95, 0.62, 0.45], smoothness=0.4),
        obj("Poster Paper", mesh("box", size=[0.76, 1.0, 0.01]), [0.99, 0.97, 0.92], pos=(0, 0, -0.016)),
        obj("Poster Title", rbox([0.56, 0.07, 0.01], 0.02), TEAL, pos=(0, 0.4, -0.022)),
        obj("Poster Drawing", pos=(-0.06, 0.02, -0.02), children=drawing),
        obj("Poster Line 1", mesh("box", size=[0.5, 0.02, 0.006]), [0.55, 0.6, 0.66], pos=(0, -0.33, -0.022)),
        obj("Poster Line 2", mesh("box", size=[0.4, 0.02, 0.006]), [0.55, 0.6, 0.66], pos=(-0.05, -0.38, -0.022)),
    ])


def room():
    return {"name": "Room Interior", "children": [
        *walls(), *door(), *window(), *rug(), *cabinet(), poster(), clock(),
        plant("Plant", 2.45, BACK_Z - 0.45, 1.3), plant("Small Plant", -1.95, BACK_Z - 0.3 + 0.0, 0.45),
        cart(), pendant_lamp(), exam_lamp(),
    ]}


# --- The treatment chair ------------------------------------------------------------------------

def chair():
    base = [(0, 0), (0.36, 0), (0.38, 0.015), (0.36, 0.04), (0.12, 0.07), (0, 0.07)]
    column = [(0, 0.06), (0.075, 0.06), (0.075, 0.06), (0.06, 0.1), (0.05, 0.3), (0.07, 0.33), (0.07, 0.36), (0, 0.36)]
    leather = dict(smoothness=0.55, rim=0.12)
    return {"name": "Chair", "components": [{"type": "SimpleRotationAnimation", "initYRotation": -140}], "children": [
        obj("Base", mesh("lathe", outline=base, segments=24), CHROME, **METAL),
        obj("Column", mesh("lathe", outline=column, segments=20), CHROME, **METAL),
        obj("Seat Frame", rbox([0.62, 0.06, 0.58], 0.025), [0.9, 0.91, 0.93], pos=(0, 0.34, 0), smoothness=0.6),
        obj("Seat", rbox([0.66, 0.12, 0.62], 0.055, 12), TEAL, pos=(0, 0.41, 0), **leather),
        obj("Back", rbox([0.64, 0.86, 0.13], 0.06, 12), TEAL, pos=(0, 0.88, 0.31), rot=(8, 0, 0), **leather),
        obj("Back Seam", rbox([0.5, 0.66, 0.02], 0.05, 8), TEAL_DARK, pos=(0, 0.88, 0.24), rot=(8, 0, 0), **leather),
        obj("Headrest", rbox([0.36, 0.2, 0.12], 0.06, 12), TEAL, pos=(0, 1.42, 0.4), rot=(8, 0, 0), **leather),
        obj("Headrest Post", mesh("cylinder", radius=0.018, height=0.16, segments=8), CHROME, pos=(0, 1.29, 0.4),
            rot=(8, 0, 0), **METAL),
        obj("Arm Left", rbox([0.1, 0.07, 0.5], 0.034, 10), TEAL, pos=(-0.39, 0.62, -0.02), **leather),
        obj("Arm Right", rbox([0.1, 0.07, 0.5], 0.034, 10), TEAL, pos=(0.39, 0.62, -0.02), **leather),
        obj("Arm Post Left", mesh("sweep", path=[(0, 0.58, 0.12), (0, 0.46, 0.12), (0.04, 0.4, 0.12), (0.1, 0.38, 0.12)],
                                  radius=0.017, segments=8, rings=8), CHROME, pos=(-0.39, 0, 0), **METAL),
        obj("Arm Post Right", mesh("sweep", path=[(0, 0.58, 0.12), (0, 0.46, 0.12), (-0.04, 0.4, 0.12), (-0.1, 0.38, 0.12)],
                                   radius=0.017, segments=8, rings=8), CHROME, pos=(0.39, 0, 0), **METAL),
        obj("Foot Rest", rbox([0.52, 0.045, 0.22], 0.02), [0.9, 0.91, 0.93], pos=(0, 0.08, -0.5), smoothness=0.6),
        obj("Foot Rest Bar", mesh("sweep", path=[(0, 0.34, -0.22), (0, 0.24, -0.34), (0, 0.1, -0.44)], radius=0.018,
                                  segments=8, rings=8), CHROME, **METAL),
    ]}


def main():
    for name, data in (("Room.json", room()), ("Chair.json", chair())):
        with open(os.path.join(OUT, name), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
