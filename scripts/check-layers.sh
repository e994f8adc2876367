#!/usr/bin/env bash
# Fails on an #include that breaks the house's floors. Rules:
#   1. Top-level folders, from the bottom:
#        engine  <  platform  <  framework, catalogs  <  game, debug  <  app
#      A file may include its own floor and any floor below it, never one above.
#   2. Inside a folder with a scripts/layers/<folder>.floors file, its sub-folders
#      have floors of their own (one floor a line, bottom first), with the same rule.
#      Every sub-folder must be on a floor, so a new one gets a place. A file
#      directly in such a folder is below all its sub-folders.
#   3. No two sub-folders of a folder, at any depth, include each other.
#   4. No two files of game/ include each other (a file is its .h with its .cpp).
# Known breaches still being fixed are listed in scripts/layers/pending.txt; they
# are reported but pass, and a line there that no longer happens fails, so the
# list only shrinks.
# Usage: check-layers.sh [source root]   (default: this checkout)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
exec python3 - "$root" <<'PY'
import os, re, sys
from itertools import combinations

root = sys.argv[1]
TOP = {"engine": 0, "platform": 1, "framework": 2, "catalogs": 2, "game": 3, "debug": 3, "app": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:' + "|".join(TOP) + r')/[^"]+)"')
layers_dir = os.path.join(root, "scripts", "layers")

def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [l.split("#", 1)[0].strip() for l in f if l.split("#", 1)[0].strip()]

# Every include edge: (file, line number, included path), all repo-relative.
edges = []
for top in TOP:
    for dirpath, _, names in os.walk(os.path.join(root, top)):
        for name in sorted(names):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            with open(path, errors="replace") as f:
                for n, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m:
                        edges.append((rel, n, m.group(1)))

floors = {}   # folder -> {sub-folder name: floor}
for name in sorted(os.listdir(layers_dir)) if os.path.isdir(layers_dir) else []:
    if name.endswith(".floors"):
        folder = name[:-len(".floors")].replace(".", "/")
        floors[folder] = {sub: i for i, line in enumerate(read_lines(os.path.join(layers_dir, name)))
                          for sub in line.split()}

breaches = {}  # key -> first example "file:line: include"
def breach(key, rel, n, inc):
    breaches.setdefault(key, f"{rel}:{n}: #include \"{inc}\"")

unplaced = []
for folder, ranks in floors.items():
    base = os.path.join(root, folder)
    if not os.path.isdir(base):
        unplaced.append(f"scripts/layers: {folder}/ does not exist")
        continue
    for sub in sorted(os.listdir(base)):
        if os.path.isdir(os.path.join(base, sub)) and sub not in ranks:
            unplaced.append(f"scripts/layers/{folder.replace('/', '.')}.floors: {folder}/{sub}/ is on no floor")
    # A floor that names a folder gone (moved or merged) would hide a typo or a stale plan.
    for sub in sorted(ranks):
        if not os.path.isdir(os.path.join(base, sub)):
            unplaced.append(f"scripts/layers/{folder.replace('/', '.')}.floors: {folder}/{sub}/ does not exist")

for rel, n, inc in edges:
    src, dst = rel.split("/"), inc.split("/")
    if TOP[dst[0]] > TOP[src[0]]:
        breach(f"up {src[0]} -> {dst[0]}", rel, n, inc)
    for folder, ranks in floors.items():
        depth = folder.count("/") + 1
        if "/".join(src[:depth]) != folder or "/".join(dst[:depth]) != folder:
            continue
        if len(dst) <= depth + 1:
            continue
        # A file directly in the folder is the ground its sub-folders share.
        if len(src) == depth + 1:
            breach(f"up {folder} -> {folder}/{dst[depth]}", rel, n, inc)
            continue
        if src[depth] == dst[depth]:
            continue
        a, b = src[depth], dst[depth]
        if a in ranks and b in ranks and ranks[b] > ranks[a]:
            breach(f"up {folder}/{a} -> {folder}/{b}", rel, n, inc)

# Sub-folder pairs: for each pair of sibling folders, does each side include the other?
crossing = {}  # (parent, a, b) -> example
for rel, n, inc in edges:
    src, dst = rel.split("/")[:-1], inc.split("/")[:-1]
    common = 0
    while common < min(len(src), len(dst)) and src[common] == dst[common]:
        common += 1
    if common < len(src) and common < len(dst):
        parent = "/".join(src[:common])
        crossing.setdefault((parent, src[common], dst[common]), (rel, n, inc))
for (parent, a, b), (rel, n, inc) in sorted(crossing.items()):
    if a < b and (parent, b, a) in crossing:
        pa = f"{parent}/{a}" if parent else a
        pb = f"{parent}/{b}" if parent else b
        r2, n2, i2 = crossing[(parent, b, a)]
        breaches.setdefault(f"pair {pa} <-> {pb}",
                            f"{rel}:{n}: #include \"{inc}\" and {r2}:{n2}: #include \"{i2}\"")

# File pairs inside game/.
def unit(path):
    return os.path.splitext(path)[0]
uses = {}
for rel, n, inc in edges:
    if rel.startswith("game/") and inc.startswith("game/") and unit(rel) != unit(inc):
        uses.setdefault((unit(rel), unit(inc)), (rel, n, inc))
for (a, b), (rel, n, inc) in sorted(uses.items()):
    if a < b and (b, a) in uses:
        r2, n2, i2 = uses[(b, a)]
        breaches.setdefault(f"pair {a} <-> {b}",
                            f"{rel}:{n}: #include \"{inc}\" and {r2}:{n2}: #include \"{i2}\"")

pending = set(read_lines(os.path.join(layers_dir, "pending.txt")))
failed = False
for line in unplaced:
    print(line, file=sys.stderr)
    failed = True
for key, where in sorted(breaches.items()):
    if key in pending:
        print(f"pending: {key}   ({where})")
    else:
        print(f"{key}: {where}", file=sys.stderr)
        failed = True
for key in sorted(pending - breaches.keys()):
    print(f"scripts/layers/pending.txt: '{key}' no longer happens: remove the line", file=sys.stderr)
    failed = True
if failed:
    print("check-layers: includes break the floors (see docs/architecture.md)", file=sys.stderr)
    sys.exit(1)
print(f"check-layers: every include points down or across ({len(edges)} includes, "
      f"{len(pending)} pending)")
PY
