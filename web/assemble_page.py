#!/usr/bin/env python3
"""Assembles the browser page into a folder of its own: only the files the page loads, each
compressible one beside a Brotli (.br) and a gzip (.gz) copy that scripts/serve-web hands out
by the request's Accept-Encoding. Run by the build (cmake/Web.cmake) after every link.

  assemble_page.py BUILD_DIR WEB_SOURCE_DIR OUT_DIR

The page (index.html) learns the sizes of its downloads, for its one progress bar, the files
it fetches once the game runs (BUILD_DIR/late/, the music: served under late/, written into
the game's content) and the build's version (a hash of every file); the service worker (sw.js)
learns the version and the files to keep for playing offline. The folder is written anew each
time: nothing stale stays in it.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the page loads: the program's three files from the build, the page's own from web/.
BUILT = ["thudder.js", "thudder.wasm", "thudder.data"]
PAGE = ["index.html", "sw.js", "manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png",
        "icons/icon-maskable-512.png", "icons/favicon-32.png"]
# Already compressed (the icons) or too small to gain: served as they are.
COMPRESSED = (".js", ".wasm", ".data", ".html", ".webmanifest", ".wav")


def main():
    build, source, out = sys.argv[1:4]
    contents = {}
    for name in BUILT:
        with open(os.path.join(build, name), "rb") as f:
            contents[name] = f.read()
    for name in PAGE:
        with open(os.path.join(source, name), "rb") as f:
            contents[name] = f.read()
    # The files the page fetches after the start, by their path in the game's content.
    late = []
    for folder, _, files in os.walk(os.path.join(build, "late")):
        for file in files:
            path = os.path.join(folder, file)
            late.append(os.path.relpath(path, os.path.join(build, "late")).replace(os.sep, "/"))
            with open(path, "rb") as f:
                contents["late/" + late[-1]] = f.read()
    late.sort()

    # The page's progress bar counts the bytes of its three downloads as the browser hands
    # them over (decoded).
    sizes = json.dumps({name: len(contents[name]) for name in BUILT})
    page = contents["index.html"].decode()
    if "@THUDDER_SIZES@" not in page:
        sys.exit("assemble_page: web/index.html has no @THUDDER_SIZES@ to fill in")
    if "@THUDDER_LATE@" not in page:
        sys.exit("assemble_page: web/index.html has no @THUDDER_LATE@ to fill in")
    page = page.replace("@THUDDER_LATE@", json.dumps(late))
    contents["index.html"] = page.replace("@THUDDER_SIZES@", sizes).encode()

    # The version names the service worker's cache: a new build is a new cache.
    digest = hashlib.sha256()
    for name in sorted(n for n in contents if n != "sw.js"):
        digest.update(name.encode() + b"\0" + hashlib.sha256(contents[name]).digest())
    version = digest.hexdigest()[:16]
    worker = contents["sw.js"].decode()
    if "@THUDDER_VERSION@" not in worker or "@THUDDER_FILES@" not in worker:
        sys.exit("assemble_page: web/sw.js has no @THUDDER_VERSION@ or @THUDDER_FILES@ to fill in")
    offline = ["./"] + [n for n in BUILT + PAGE if n not in ("index.html", "sw.js")] + ["late/" + n for n in late]
    worker = worker.replace("@THUDDER_VERSION@", version)
    contents["sw.js"] = worker.replace("@THUDDER_FILES@", json.dumps(offline)).encode()
    # The page puts what it downloaded into the same cache, so the worker need not fetch it again.
    if "@THUDDER_VERSION@" not in page:
        sys.exit("assemble_page: web/index.html has no @THUDDER_VERSION@ to fill in")
    contents["index.html"] = contents["index.html"].decode().replace("@THUDDER_VERSION@", version).encode()

    staging = out + ".tmp"
    shutil.rmtree(staging, ignore_errors=True)
    for name, data in contents.items():
        path = os.path.join(staging, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        if name.endswith(COMPRESSED):
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
            subprocess.run(["brotli", "--best", "--force", "--output=" + path + ".br", path], check=True)
    shutil.rmtree(out, ignore_errors=True)
    os.rename(staging, out)


if __name__ == "__main__":
    main()
