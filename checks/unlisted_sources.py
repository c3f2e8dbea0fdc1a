#!/usr/bin/env python3
"""Every C++ source file is named by a build file: folders list their sources
by name, so a file nobody listed would silently not be compiled (and a test
file's tests would silently not run). A source counts as listed when its path
relative to a folder (or that path without ".cpp", where a function or loop
adds it) appears in the CMakeLists.txt, a .cmake file or the run script of
the folder itself or one of its parents."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1]).resolve()
skip = {".git", "worlds"}

def build_texts(folder):
    texts = []
    for name in ("CMakeLists.txt", "run"):
        f = folder / name
        if f.is_file():
            texts.append(f.read_text(errors="replace"))
    for f in folder.glob("*.cmake"):
        texts.append(f.read_text(errors="replace"))
    return texts

cache = {}
unlisted = []
for src in sorted(root.rglob("*.cpp")):
    rel = src.relative_to(root)
    if rel.parts[0] in skip or rel.parts[0].startswith("build"):
        continue
    listed = False
    folder = src.parent
    while True:
        texts = cache.setdefault(folder, build_texts(folder))
        # By its path, or by its stem where a function or loop adds ".cpp".
        name = src.relative_to(folder).as_posix()
        stem = re.compile(r"(?<![\w/.-])" + re.escape(name[:-len(".cpp")]) + r"(?![\w/-])")
        if any(name in t or stem.search(t) for t in texts):
            listed = True
            break
        if folder == root:
            break
        folder = folder.parent
    if not listed:
        unlisted.append(rel.as_posix())

for f in unlisted:
    print(f"{f}: no build file names it, so it is never compiled")
sys.exit(1 if unlisted else 0)
