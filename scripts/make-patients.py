#!/usr/bin/env python3
"""Writes the Room's four patients: assets/Room/Patients/Patient {Tom,Mia,Bob,Zoe}.json.

Each patient is the same bone tree the Room's animator keys (docs/room.md: Rig, Hips, Torso,
Head, Mouth, Arm L/R, Leg L/R, Shin L/R) dressed with meshes: a face (eyes with whites, pupils
and a glint, brows, nose, cheeks, a mouth that the animator scales into a grin or a flat line),
an outer ear on each side (shell, rim, bowl and lobe; both marked CharacterEar for the camera),
hair, a shaped body, sleeves, hands, trousers or a dress, and shoes. The looks of each patient
(colours, sizes, hair style, clothes) are the tables at the bottom; the output is plain scene
data, the same bytes on every run. Parts with equal parameters share one mesh in the game.
Run from anywhere: python3 scripts/make-patients.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Room", "Patients")


def r3(v):
    return [round(x, 4) for x in v]


def mesh(shape, **p):
    m = {"shape": shape}
    for k, v in p.items():
        m[k] = [r3(x) if isinstance(x, (list, tuple)) else round(x, 4) for x in v] if isinstance(v, list) else (
            round(v, 4) if isinstance(v, float) else v)
    return m


def part(name, m, color, pos=(0, 0, 0), scale=None, rot=None, children=None, extra=None, **material):
    o = {"name": name}
    if any(pos):
        o["position"] = r3(pos)
    if rot:
        o["rotation"] = r3(rot)
    if scale:
        o["scale"] = r3(scale)
    c = {"type": "MeshRenderer", "mesh": m, "color": r3(color) + ([1] if len(color) == 3 else [])}
    c.update({k: (r3(v) if isinstance(v, (list, tuple)) else v) for k, v in material.items()})
    o["components"] = [c] + (extra or [])
    if children:
        o["children"] = children
    return o


def bone(name, pos=(0, 0, 0), children=None, extra=None):
    o = {"name": name}
    if any(pos):
        o["position"] = r3(pos)
    if extra:
        o["components"] = extra
    o["children"] = children or []
    return o


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


SKIN = dict(smoothness=0.28, rim=0.35)
CLOTH = dict(smoothness=0.12, noise=0.06, noiseScale=40)
HAIR = dict(smoothness=0.55, noise=0.08, noiseScale=30)


def on_head(R, x, y, inset=0.0):
    """A point on the face side of a head sphere of radius R."""
    z = math.sqrt(max(0.0, R * R - x * x - y * y)) - inset
    return (x, y, z)


# --- The ear: shell, rim (helix), bowl (concha) and lobe, facing +x (right) or -x (left) -------

def ear(side, skin, k=1.3):
    """The outer ear, k times the base size; its back edge stands out from the head a little."""
    s = 1 if side == "R" else -1
    inner = mix(skin, [0.72, 0.32, 0.3], 0.4)

    def at(x, y, z):
        return (s * x * k, y * k, z * k)

    rim_path = [at(0.012, 0.030, 0.018), at(0.016, 0.056, 0.000), at(0.017, 0.048, -0.030),
                at(0.015, 0.018, -0.042), at(0.012, -0.016, -0.036), at(0.010, -0.040, -0.018)]
    return [
        part("Shell", mesh("sphere", radius=0.05 * k, segments=12, rings=8), skin, pos=at(0.004, 0.008, -0.008),
             scale=(0.32, 1.18, 0.82), **SKIN),
        part("Rim", mesh("sweep", path=rim_path, profile=[0.008 * k, 0.011 * k, 0.011 * k, 0.009 * k], segments=8,
                         rings=14), skin, **SKIN),
        part("Bowl", mesh("sphere", radius=0.024 * k, segments=12, rings=8), inner, pos=at(0.012, -0.002, 0.004),
             scale=(0.35, 1.1, 0.85), smoothness=0.45, rim=0.2),
        part("Lobe", mesh("sphere", radius=0.019 * k, segments=12, rings=8), skin, pos=at(0.006, -0.046, -0.004),
             scale=(0.55, 1.0, 0.9), **SKIN),
        # The way in, where the camera's dive into the canal begins.
        part("Canal", mesh("sphere", radius=0.011 * k, segments=10, rings=6), [0.32, 0.12, 0.12],
             pos=at(0.017, -0.004, 0.01), scale=(0.4, 1.0, 0.9), smoothness=0.6),
    ]


# --- The face ---------------------------------------------------------------------------------

def face(p):
    R, skin, look = p["headRadius"], p["skin"], p["face"]
    parts = []
    for side, s in (("L", -1), ("R", 1)):
        ex, ey = s * look["eyeSpread"], look["eyeHeight"]
        e = on_head(R, ex, ey, 0.016)
        parts.append(part("Eye " + side, mesh("sphere", radius=0.034, segments=12, rings=8), [0.97, 0.96, 0.95],
                          pos=e, scale=(1.0, 1.15, 0.55), smoothness=0.7, children=[
                              # Children live in the white's squashed space: z here is about half as deep.
                              part("Pupil", mesh("sphere", radius=0.021, segments=10, rings=6), look["iris"],
                                   pos=(0, -0.003, 0.03), scale=(1.0, 0.95, 0.6), smoothness=0.85),
                              part("Glint", mesh("sphere", radius=0.0065, segments=8, rings=6), [1, 1, 1],
                                   pos=(0.008, 0.008, 0.046), unlit=True),
                          ]))
        b = on_head(R, ex, ey + 0.05, -0.004)
        parts.append(part("Brow " + side, mesh("sweep", path=[(-0.03, -0.006, -0.004), (0.0, 0.004, 0.002),
                                                                (0.03, -0.002, -0.004)], radius=0.0085,
                                                 segments=8, rings=8), p["brows"], pos=b,
                          rot=(0, 0, -s * look["browTilt"]), smoothness=0.2))
        c = on_head(R, s * (look["eyeSpread"] + 0.035), ey - 0.06, 0.012)
        parts.append(part("Cheek " + side, mesh("sphere", radius=0.03, segments=12, rings=8),
                          mix(skin, [0.95, 0.45, 0.45], 0.45), pos=c, scale=(1.0, 0.7, 0.4), smoothness=0.2))
    parts.append(part("Nose", mesh("sphere", radius=look["nose"], segments=10, rings=8), skin,
                      pos=on_head(R, 0, look["eyeHeight"] - 0.045, 0.012), scale=(1.0, 0.9, 0.9), **SKIN))
    return parts


def mouth(p):
    R = p["headRadius"]
    y = p["face"]["eyeHeight"] - 0.105
    smile = [(-0.036, 0.008, -0.006), (-0.018, -0.004, -0.001), (0.0, -0.008, 0.001), (0.018, -0.004, -0.001),
             (0.036, 0.008, -0.006)]
    return bone("Mouth", pos=on_head(R, 0, y, 0.004), children=[
        part("Lips", mesh("sweep", path=smile, radius=0.0075, segments=8, rings=12), p["lips"], smoothness=0.45)])


# --- Hair styles --------------------------------------------------------------------------------

def hair(p):
    R, c, style = p["headRadius"], p["hair"], p["hairStyle"]
    out = []
    if style == "short":  # a cap with a swept fringe and short sides
        out.append(part("Hair", mesh("sphere", radius=R + 0.012, segments=18, rings=12), c, pos=(0, 0.085, -0.04),
                        scale=(1.04, 0.78, 1.0), **HAIR))
        fringe = [(-0.11, 0.10, 0.12), (-0.03, 0.13, 0.15), (0.06, 0.115, 0.145), (0.12, 0.075, 0.11)]
        out.append(part("Fringe", mesh("sweep", path=fringe, profile=[0.03, 0.042, 0.036, 0.022], segments=12,
                                       rings=14), c, **HAIR))
        for side, s in (("L", -1), ("R", 1)):
            out.append(part("Sideburn " + side, mesh("capsule", radius=0.014, height=0.06, segments=10, rings=4), c,
                            pos=(s * (R - 0.03), 0.02, 0.085), **HAIR))
    elif style == "ponytail":  # a cap, bangs, a ponytail and a bow
        out.append(part("Hair", mesh("sphere", radius=R + 0.014, segments=18, rings=12), c, pos=(0, 0.08, -0.04),
                        scale=(1.05, 0.8, 1.02), **HAIR))
        bangs = [(-0.12, 0.07, 0.11), (-0.05, 0.125, 0.14), (0.04, 0.13, 0.14), (0.12, 0.08, 0.11)]
        out.append(part("Bangs", mesh("sweep", path=bangs, profile=[0.028, 0.04, 0.04, 0.028], segments=12, rings=14),
                        c, **HAIR))
        tail = [(0, 0.09, -0.17), (0, 0.02, -0.23), (0, -0.1, -0.24), (0, -0.2, -0.2)]
        out.append(part("Ponytail", mesh("sweep", path=tail, profile=[0.05, 0.055, 0.045, 0.02], segments=12,
                                         rings=14), c, **HAIR))
        bow = p["accent"]
        for side, s in (("L", -1), ("R", 1)):
            out.append(part("Bow " + side, mesh("sphere", radius=0.035, segments=12, rings=8), bow,
                            pos=(s * 0.038, 0.1, -0.175), scale=(1.1, 0.75, 0.45), rot=(0, 0, s * 20), smoothness=0.5))
        out.append(part("Bow Knot", mesh("sphere", radius=0.016, segments=10, rings=6), bow, pos=(0, 0.1, -0.185),
                        smoothness=0.5))
    elif style == "balding":  # a grey ring round the back, bushy above the ears
        # Round the back of the head from temple to temple, above the ears.
        ring = [(-0.168, 0.075, 0.055), (-0.174, 0.085, -0.04), (-0.12, 0.092, -0.128), (0.0, 0.098, -0.172),
                (0.12, 0.092, -0.128), (0.174, 0.085, -0.04), (0.168, 0.075, 0.055)]
        out.append(part("Hair Ring", mesh("sweep", path=[(x * R / 0.195, y, z * R / 0.195) for x, y, z in ring],
                                          profile=[0.03, 0.042, 0.046, 0.046, 0.046, 0.042, 0.03], segments=10, rings=20),
                        c, **HAIR))
        out.append(part("Moustache", mesh("sweep", path=[(-0.055, -0.012, -0.012), (-0.025, 0.004, 0.004),
                                                         (0.0, 0.0, 0.01), (0.025, 0.004, 0.004),
                                                         (0.055, -0.012, -0.012)],
                                          profile=[0.012, 0.02, 0.016, 0.02, 0.012], segments=10, rings=14), c,
                        pos=on_head(R, 0, p["face"]["eyeHeight"] - 0.085, 0.0), **HAIR))
    elif style == "curls":  # a cloud of curls
        spots = [(0, 0.13, -0.01), (-0.1, 0.1, 0.0), (0.1, 0.1, 0.0), (-0.12, 0.085, -0.07), (0.12, 0.085, -0.07),
                 (0, 0.07, -0.12), (-0.08, 0.13, 0.07), (0.08, 0.13, 0.07), (-0.085, 0.04, -0.13), (0.085, 0.04, -0.13),
                 (0, 0.155, 0.06), (-0.03, 0.12, 0.115), (0.04, 0.12, 0.115)]
        for i, sp in enumerate(spots):
            out.append(part(f"Curl {i}", mesh("sphere", radius=0.075, segments=10, rings=7), c, pos=sp, **HAIR))
    if p.get("glasses"):
        g = p["glasses"]
        for side, s in (("L", -1), ("R", 1)):
            e = on_head(R, s * p["face"]["eyeSpread"], p["face"]["eyeHeight"], -0.024)
            out.append(part("Glass " + side, mesh("torus", radius=0.042, thickness=0.0085, segments=20, rings=6), g,
                            pos=e, rot=(90, 0, 0), smoothness=0.8))
        br = on_head(R, 0, p["face"]["eyeHeight"] + 0.004, -0.03)
        out.append(part("Glass Bridge", mesh("sweep", path=[(-0.02, 0, 0), (0, 0.008, 0.004), (0.02, 0, 0)],
                                             radius=0.006, segments=6, rings=6), g, pos=br, smoothness=0.8))
    return out


# --- Body ---------------------------------------------------------------------------------------

def torso(p):
    b, top = p["body"], p["top"]
    kind = b["kind"]
    out = []
    if kind == "sweater":
        outline = [(0.0, -0.1), (0.19, -0.1), (0.21, -0.05), (0.215, 0.2), (0.23, 0.42), (0.215, 0.52), (0.16, 0.585),
                   (0.07, 0.61), (0.0, 0.61)]
        out.append(part("Body", mesh("lathe", outline=outline, segments=20), top, scale=(1.0, 1.0, 0.74), **CLOTH))
        out.append(part("Collar", mesh("torus", radius=0.065, thickness=0.02, segments=14, rings=5), p["accent"],
                        pos=(0, 0.565, 0.005), **CLOTH))
        out.append(part("Hem", mesh("torus", radius=0.2, thickness=0.024, segments=16, rings=5), mix(top, [0, 0, 0], 0.15),
                        pos=(0, -0.08, 0), scale=(1.0, 1.0, 0.74), **CLOTH))
    elif kind == "dress":
        outline = [(0.0, -0.2), (0.31, -0.2), (0.31, -0.2), (0.3, -0.16), (0.22, 0.12), (0.17, 0.3), (0.19, 0.42),
                   (0.18, 0.5), (0.12, 0.55), (0.05, 0.57), (0.0, 0.57)]
        out.append(part("Dress", mesh("lathe", outline=outline, segments=22), top, scale=(1.0, 1.0, 0.8), **CLOTH))
        out.append(part("Belt", mesh("torus", radius=0.168, thickness=0.02, segments=16, rings=5), p["accent"],
                        pos=(0, 0.3, 0), scale=(1.0, 1.0, 0.8), smoothness=0.4))
        out.append(part("Collar", mesh("torus", radius=0.06, thickness=0.018, segments=14, rings=5), [0.98, 0.97, 0.95],
                        pos=(0, 0.555, 0.005), **CLOTH))
    elif kind == "cardigan":
        outline = [(0.0, -0.1), (0.2, -0.1), (0.25, 0.0), (0.3, 0.16), (0.3, 0.3), (0.27, 0.44), (0.23, 0.53),
                   (0.16, 0.6), (0.07, 0.625), (0.0, 0.625)]
        out.append(part("Belly", mesh("lathe", outline=outline, segments=22), top, scale=(1.0, 1.0, 0.86), **CLOTH))
        out.append(part("Shirt", mesh("sweep", path=[(0, 0.0, 0.2), (0, 0.2, 0.25), (0, 0.4, 0.222), (0, 0.56, 0.15)],
                                      profile=[0.03, 0.038, 0.035, 0.028], segments=10, rings=12), p["accent"], **CLOTH))
        for i, (y, z) in enumerate(((0.08, 0.23), (0.2, 0.255), (0.32, 0.25))):
            out.append(part(f"Button {i}", mesh("sphere", radius=0.014, segments=8, rings=6), [0.95, 0.88, 0.7],
                            pos=(0.06, y, z), smoothness=0.7))
        out.append(part("Collar", mesh("torus", radius=0.07, thickness=0.022, segments=14, rings=5), top,
                        pos=(0, 0.56, 0.0), **CLOTH))
    elif kind == "hoodie":
        outline = [(0.0, -0.1), (0.2, -0.1), (0.22, -0.05), (0.225, 0.2), (0.235, 0.42), (0.22, 0.52), (0.16, 0.585),
                   (0.07, 0.61), (0.0, 0.61)]
        out.append(part("Hoodie", mesh("lathe", outline=outline, segments=20), top, scale=(1.06, 1.0, 0.78), **CLOTH))
        out.append(part("Hood", mesh("torus", radius=0.13, thickness=0.06, segments=16, rings=6), top,
                        pos=(0, 0.57, -0.07), rot=(18, 0, 0), **CLOTH))
        out.append(part("Pocket", mesh("roundedBox", size=[0.24, 0.1, 0.04], radius=0.018, segments=8),
                        mix(top, [0, 0, 0], 0.12), pos=(0, 0.14, 0.165), **CLOTH))
        for side, s in (("L", -1), ("R", 1)):
            out.append(part("String " + side, mesh("sweep", path=[(0, 0, 0), (0.004 * s, -0.06, 0.01), (0.0, -0.12, 0.0)],
                                                   radius=0.007, segments=6, rings=6), [0.96, 0.95, 0.93],
                            pos=(s * 0.035, 0.53, 0.14)))
    # The neck, under the head.
    out.append(part("Neck", mesh("cylinder", radius=0.055, height=0.1, segments=14), p["skin"],
                    pos=(0, p["headY"] - p["headRadius"] - 0.005, 0), **SKIN))
    return out


def arm(p, side):
    s = -1 if side == "L" else 1
    sleeve, skin = p["sleeve"], p["skin"]
    return bone("Arm " + side, pos=(s * p["body"]["shoulder"], 0.52, 0), children=[
        part("Sleeve", mesh("sweep", path=[(0, 0.03, 0), (s * 0.006, -0.2, 0.0), (s * 0.004, -0.43, 0.0)],
                            profile=[0.076, 0.068, 0.06], segments=10, rings=6), sleeve, **CLOTH),
        part("Cuff", mesh("torus", radius=0.054, thickness=0.014, segments=14, rings=6), mix(sleeve, [0, 0, 0], 0.12),
             pos=(s * 0.004, -0.445, 0), **CLOTH),
        part("Hand", mesh("sphere", radius=0.056, segments=10, rings=6), skin, pos=(s * 0.004, -0.52, 0.0),
             scale=(0.8, 1.1, 0.72), **SKIN),
        part("Thumb", mesh("capsule", radius=0.02, height=0.07, segments=8, rings=4), skin,
             pos=(-s * 0.03, -0.5, 0.03), rot=(20, 0, s * 30), **SKIN),
    ])


def leg(p, side):
    s = -1 if side == "L" else 1
    legs, shoe, sole = p["legs"], p["shoes"], p["soles"]
    bare = p.get("bareLegs")
    calf_c = p["skin"] if bare else legs
    calf_m = SKIN if bare else CLOTH
    return bone("Leg " + side, pos=(s * 0.1, -0.02, 0), children=[
        part("Thigh", mesh("capsule", radius=0.094, height=0.52, segments=12, rings=4), calf_c if bare else legs,
             pos=(0, -0.2, 0), **calf_m),
        bone("Shin " + side, pos=(0, -0.42, 0), children=[
            part("Calf", mesh("capsule", radius=0.082, height=0.46, segments=12, rings=4), calf_c, pos=(0, -0.2, 0),
                 **calf_m),
            part("Shoe", mesh("roundedBox", size=[0.135, 0.085, 0.25], radius=0.042, segments=12), shoe,
                 pos=(0, -0.415, 0.045), smoothness=0.45),
            part("Sole", mesh("roundedBox", size=[0.145, 0.03, 0.265], radius=0.014, segments=8), sole,
                 pos=(0, -0.465, 0.045), smoothness=0.2),
        ]),
    ])


def ear_bone(side, R, skin):
    s = 1 if side == "R" else -1
    o = bone("Ear " + side, pos=(s * (R - 0.01), -0.012, -0.014), children=ear(side, skin),
             extra=[{"type": "CharacterEar", "outward": [s, 0, 0]}])
    o["rotation"] = [0, -s * 14, 0]  # the back edge stands out
    return o


def patient(name, p):
    R = p["headRadius"]
    skin = p["skin"]
    head_children = [
        part("Skull", mesh("sphere", radius=R, segments=22, rings=14), skin, **SKIN),
        *face(p),
        mouth(p),
        ear_bone("L", R, skin),
        ear_bone("R", R, skin),
        *hair(p),
    ]
    pelvis_c = p["top"] if p["body"]["kind"] == "dress" else p["legs"]
    hips = bone("Hips", pos=(0, 0.92, 0), children=[
        part("Pelvis", mesh("sphere", radius=0.15, segments=12, rings=8), pelvis_c, pos=(0, 0.0, 0),
             scale=(1.35, 0.72, 0.95), **CLOTH),
        bone("Torso", pos=(0, 0.06, 0), children=[
            *torso(p),
            bone("Head", pos=(0, p["headY"], 0), children=head_children),
            arm(p, "L"),
            arm(p, "R"),
        ]),
        leg(p, "L"),
        leg(p, "R"),
    ])
    return {
        "name": name,
        "rotation": [0, 180, 0],
        "components": [
            {"type": "CharacterStateController", "animationController": name},
            {"type": "Animator", "controller": "Room/Patient Animator"},
            {"type": "CharacterAnimationsController", "anim": name, "parentObject": name},
            {"type": "CharacterAnimationController"},
        ],
        "children": [bone("Rig", children=[hips])],
    }


# --- The patients -------------------------------------------------------------------------------

PATIENTS = {
    "Patient Tom": dict(
        skin=[0.97, 0.79, 0.66], headRadius=0.185, headY=0.77, hair=[0.38, 0.23, 0.13], brows=[0.3, 0.18, 0.1],
        hairStyle="short", lips=[0.7, 0.3, 0.3],
        face=dict(eyeSpread=0.066, eyeHeight=0.03, iris=[0.16, 0.24, 0.36], browTilt=4, nose=0.03),
        body=dict(kind="sweater", shoulder=0.265), top=[0.27, 0.5, 0.86], accent=[0.96, 0.96, 0.97],
        sleeve=[0.27, 0.5, 0.86], legs=[0.24, 0.3, 0.45], shoes=[0.95, 0.95, 0.96], soles=[0.85, 0.3, 0.28]),
    "Patient Mia": dict(
        skin=[1.0, 0.86, 0.76], headRadius=0.178, headY=0.7, hair=[0.98, 0.8, 0.4], brows=[0.72, 0.52, 0.25],
        hairStyle="ponytail", lips=[0.85, 0.32, 0.4],
        face=dict(eyeSpread=0.064, eyeHeight=0.028, iris=[0.2, 0.42, 0.32], browTilt=-3, nose=0.026),
        body=dict(kind="dress", shoulder=0.22), top=[0.95, 0.45, 0.6], accent=[0.35, 0.78, 0.86],
        sleeve=[0.95, 0.45, 0.6], legs=[0.95, 0.45, 0.6], bareLegs=True, shoes=[0.85, 0.2, 0.28],
        soles=[0.45, 0.12, 0.15]),
    "Patient Bob": dict(
        skin=[0.8, 0.58, 0.43], headRadius=0.195, headY=0.83, hair=[0.8, 0.8, 0.82], brows=[0.75, 0.75, 0.78],
        hairStyle="balding", lips=[0.6, 0.28, 0.26],
        face=dict(eyeSpread=0.07, eyeHeight=0.035, iris=[0.22, 0.15, 0.1], browTilt=8, nose=0.038),
        body=dict(kind="cardigan", shoulder=0.34), top=[0.32, 0.6, 0.4], accent=[0.97, 0.94, 0.86],
        sleeve=[0.32, 0.6, 0.4], legs=[0.45, 0.36, 0.28], shoes=[0.36, 0.22, 0.14], soles=[0.18, 0.12, 0.08]),
    "Patient Zoe": dict(
        skin=[0.55, 0.37, 0.27], headRadius=0.18, headY=0.75, hair=[0.12, 0.08, 0.07], brows=[0.1, 0.07, 0.06],
        hairStyle="curls", lips=[0.55, 0.22, 0.25], glasses=[0.95, 0.55, 0.2],
        face=dict(eyeSpread=0.065, eyeHeight=0.03, iris=[0.18, 0.11, 0.07], browTilt=0, nose=0.032),
        body=dict(kind="hoodie", shoulder=0.28), top=[0.6, 0.4, 0.82], accent=[0.96, 0.95, 0.93],
        sleeve=[0.6, 0.4, 0.82], legs=[0.2, 0.26, 0.4], shoes=[0.98, 0.82, 0.3], soles=[0.96, 0.96, 0.96]),
}


def main():
    for name, p in PATIENTS.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(patient(name, p), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
