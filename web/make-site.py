#!/usr/bin/env python3
"""Completes the site folder the web build links into: python3 web/make-site.py SITE

SITE already holds ear-clinic.js, .wasm and .data. This adds what a browser
needs beside them, and nothing of the build tree:
    index.html             web/index.html, told the version and the download sizes
    sw.js                  web/sw.js, told the version and the files it keeps offline
    manifest.webmanifest   the web app manifest
    icon-512.png, icon-192.png, apple-touch-icon.png, favicon.png   (web/make-icons.py)
and, beside every file that compresses, FILE.gz (gzip -9) and FILE.br (brotli,
where Debian's brotli is installed) for a server that sends them with
Content-Encoding. The version is a hash of every file's content, so a new
build is a new offline cache.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DOWNLOADS = ["ear-clinic.js", "ear-clinic.wasm", "ear-clinic.data"]
ICONS = ["icon-512.png", "icon-192.png", "apple-touch-icon.png", "favicon.png"]
COLOUR = "#1f7f86"

MANIFEST = {
    "name": "Ear Clinic",
    "short_name": "Ear Clinic",
    "description": "A casual game about cleaning ears.",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "orientation": "portrait",
    "background_color": COLOUR,
    "theme_color": COLOUR,
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}


def newer(target, *sources):
    return os.path.exists(target) and all(os.path.getmtime(target) >= os.path.getmtime(s) for s in sources)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def compress(path):
    """FILE.gz and FILE.br beside FILE, made again only when FILE is newer."""
    if not newer(path + ".gz", path):
        with open(path, "rb") as f, open(path + ".gz", "wb") as out:
            out.write(gzip.compress(f.read(), 9, mtime=0))
    if shutil.which("brotli") and not newer(path + ".br", path):
        subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.splitlines()[0])
    site = sys.argv[1]
    for name in DOWNLOADS:
        if not os.path.exists(os.path.join(site, name)):
            sys.exit(f"make-site: {name} is missing in {site}")
    if not all(newer(os.path.join(site, i), os.path.join(HERE, "make-icons.py")) for i in ICONS):
        subprocess.run([sys.executable, os.path.join(HERE, "make-icons.py"), site], check=True)
    write_if_changed(os.path.join(site, "manifest.webmanifest"), (json.dumps(MANIFEST, indent=2) + "\n").encode())

    with open(os.path.join(HERE, "index.html"), "rb") as f:
        page = f.read()
    with open(os.path.join(HERE, "sw.js"), "rb") as f:
        worker = f.read()
    digest = hashlib.sha256(page + worker)
    for name in DOWNLOADS + ICONS + ["manifest.webmanifest"]:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    version = digest.hexdigest()[:12]
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in DOWNLOADS}
    cached = ["index.html", "manifest.webmanifest"] + ICONS + DOWNLOADS
    page = page.replace(b"/*@SITE@*/null", json.dumps({"version": version, "sizes": sizes}).encode())
    worker = worker.replace(b"/*@SITE@*/null", json.dumps({"version": version, "files": cached}).encode())
    write_if_changed(os.path.join(site, "index.html"), page)
    write_if_changed(os.path.join(site, "sw.js"), worker)

    for name in ["index.html", "sw.js", "manifest.webmanifest"] + DOWNLOADS:
        compress(os.path.join(site, name))
    print(f"make-site: {site} is version {version}")


if __name__ == "__main__":
    main()
