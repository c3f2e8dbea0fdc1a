#!/usr/bin/env python3
"""Folders of the source tree and the folders their files include from: prints
each cycle among them and each include that goes up the console's floors, and
exits 1 when there is one.

An include is resolved as the compiler would find it: beside the including
file (so "x.h" and "../dir/x.h" count too), then from the source root, then
from every folder a CMakeLists.txt adds with target_include_directories. An
include that is found nowhere (a system header, a generated .moc) is no
dependency. A tests/ folder counts as its parent's user, not part of it; a
folder inside a platform family, such as platform/com/localserver, counts as
the family, and the reporting engine's folders (its writers, its progress
window, its data readers) count as the engine, which is one floor: they
include the engine and the engine includes them.

The console is stacked in floors, lowest first; a folder includes only from
its own floor or the floors below it. A console folder not named here counts
as a window of the middle floor."""
import os
import re
import sys

ROOTS = ("platform", "console", "netcontrol", "logreaders", "reporter", "addons", "tools", "common", "testsupport", "help",
         "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
INCLUDE_DIRS = re.compile(r"target_include_directories\s*\(([^)]*)\)", re.S)

FLOORS = (
    ("console/core",),
    ("console/directory",),
    ("console/main-window", "console/toolbar-state"),
    None,   # the windows: accounts, ad-editors and every console folder not named here
    ("console/app",),
)
WINDOWS = FLOORS.index(None)


def floor(folder):
    """The console floor of a folder, or None outside the console."""
    parts = folder.split(os.sep)
    if parts[0] != "console" or len(parts) < 2:
        return None
    top = os.sep.join(parts[:2])
    for level, names in enumerate(FLOORS):
        if names and top in names:
            return level
    return WINDOWS


# Top folders whose subfolders count as one folder, by how deep that folder is.
UNITS = {"platform": 2, "reporter": 1}


def unit(folder):
    """The folder a dependency is counted for: a platform family's subfolders are the family, the reporter's the reporter."""
    parts = folder.split(os.sep)
    depth = UNITS.get(parts[0])
    return os.sep.join(parts[:depth]) if depth and len(parts) > depth else folder


def skipped(rel):
    parts = rel.split(os.sep)
    return "tests" in parts or any(p.startswith("build") for p in parts)


def folders(src):
    for root in ROOTS:
        for here, dirs, files in os.walk(os.path.join(src, root)):
            rel = os.path.relpath(here, src)
            if skipped(rel):
                continue
            sources = [f for f in files if f.endswith((".cpp", ".h"))]
            if sources:
                yield unit(rel), [os.path.join(here, f) for f in sources]


def include_dirs(src):
    """The folders the build files add to the include path, besides the source root."""
    found = []
    for here, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(here, "CMakeLists.txt"), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for args in INCLUDE_DIRS.findall(text):
            for word in args.split():
                path = (word.replace("${CMAKE_SOURCE_DIR}", src)
                            .replace("${CMAKE_CURRENT_SOURCE_DIR}", here))
                if os.path.isabs(path) and os.path.isdir(path):
                    found.append(os.path.normpath(path))
    return found


def resolve(src, dirs, including, inc):
    """The source-relative folder of the file an include names, or None."""
    for base in [os.path.dirname(including), src] + dirs:
        path = os.path.normpath(os.path.join(base, inc))
        if os.path.isfile(path):
            return unit(os.path.relpath(os.path.dirname(path), src))
    return None


def graph(src):
    edges, dirs = {}, include_dirs(src)
    for folder, files in folders(src):
        deps = edges.setdefault(folder, {})
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                for inc in INCLUDE.findall(f.read()):
                    target = resolve(src, dirs, path, inc)
                    if target and target != folder and target != ".":
                        deps.setdefault(target, os.path.relpath(path, src))
    return edges


def upward(edges):
    """Includes from a console folder into one on a floor above it."""
    out = []
    for v in sorted(edges):
        for w, where in sorted(edges[v].items()):
            if floor(v) is not None and floor(w) is not None and floor(w) > floor(v):
                out.append((v, w, where))
    return out


def cycles(edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    src = os.path.abspath(src)
    edges = graph(src)
    found = cycles(edges)
    for part in found:
        print("folders that depend on each other:", ", ".join(part))
        for v in part:
            print("  %s -> %s" % (v, ", ".join(sorted(set(edges[v]) & set(part)))))
    up = upward(edges)
    for v, w, where in up:
        print("%s includes from %s, a floor above it (%s)" % (v, w, where))
    return 1 if found or up else 0


if __name__ == "__main__":
    sys.exit(main())
