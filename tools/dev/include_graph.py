#!/usr/bin/env python3
"""Prints which folders of game/ include which (with the number of #include lines), then the
include cycles between folders, if any. Exit status 1 when there is a cycle.

    tools/dev/include_graph.py [root]      (default: game)
"""
import collections
import os
import re
import sys


def graph(root):
    edges = collections.defaultdict(collections.Counter)
    prefix = os.path.basename(os.path.normpath(root))
    pattern = re.compile(r'\s*#include\s+"%s/([^/"]+)/' % re.escape(prefix))
    for d, _, files in os.walk(root):
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            folder = os.path.relpath(d, root).split(os.sep)[0]
            for line in open(os.path.join(d, f)):
                m = pattern.match(line)
                if m and m.group(1) != folder:
                    edges[folder][m.group(1)] += 1
    return edges


def cycles(edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(set(edges) | {w for e in edges.values() for w in e}):
        if v not in index:
            visit(v)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "game"
    edges = graph(root)
    for a in sorted(edges):
        print("%-10s -> %s" % (a, ", ".join("%s (%d)" % (b, n) for b, n in sorted(edges[a].items()))))
    found = cycles(edges)
    print("cycles: " + ("; ".join(" <-> ".join(c) for c in found) if found else "none"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
