#!/usr/bin/env python3
"""Folders of the source tree and the folders their files include from: prints
each cycle among them (a tests/ folder counts as its parent's user, not part of
it; a folder inside a platform family, such as platform/com/localserver, counts
as the family) and exits 1 when there is one."""
import os
import re
import sys

ROOTS = ("platform", "console", "netcontrol", "logreaders", "tools", "common", "testsupport", "help")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit(folder):
    """The folder a dependency is counted for: a platform family's subfolders are the family."""
    parts = folder.split(os.sep)
    return os.sep.join(parts[:2]) if parts[0] == "platform" and len(parts) > 2 else folder


def folders(src):
    for root in ROOTS:
        for here, dirs, files in os.walk(os.path.join(src, root)):
            rel = os.path.relpath(here, src)
            if "tests" in rel.split(os.sep):
                continue
            sources = [f for f in files if f.endswith((".cpp", ".h"))]
            if sources:
                yield unit(rel), [os.path.join(here, f) for f in sources]


def graph(src):
    edges = {}
    for folder, files in folders(src):
        deps = edges.setdefault(folder, set())
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                for inc in INCLUDE.findall(f.read()):
                    target = unit(os.path.dirname(inc)) if os.path.dirname(inc) else ""
                    if target and target != folder and os.path.isfile(os.path.join(src, inc)):
                        deps.add(target)
    return edges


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
    edges = graph(src)
    found = cycles(edges)
    for part in found:
        print("folders that depend on each other:", ", ".join(part))
        for v in part:
            print("  %s -> %s" % (v, ", ".join(sorted(edges[v] & set(part)))))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
