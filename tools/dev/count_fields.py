#!/usr/bin/env python3
"""Counts the data members each class or struct of a C++ tree declares (static ones too), from
its headers: a rough parse that is good enough to see which classes have grown too big.

    tools/dev/count_fields.py [folder ...] [--top N]      (default: game, top 10)
"""
import os
import re
import sys


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    return re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)


def split_top_level(decl):
    """The declarators of one declaration: commas outside brackets and braces."""
    depth, parts, cur = 0, [], ""
    for ch in decl:
        if ch in "<({[":
            depth += 1
        elif ch in ">)}]":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return parts


def is_field(stmt):
    s = stmt.strip()
    if not s or s.startswith(("using ", "typedef ", "friend ", "template", "enum ", "class ", "struct ",
                              "static_assert", "return ")):
        return False
    if re.match(r"^(public|private|protected)\s*:", s):
        return False
    head = re.split(r"=|\{", s, maxsplit=1)[0]
    # A declaration with a parameter list before any initialiser is a function.
    return "(" not in head or "operator" in head and False


def classes(text):
    """Yields (name, body) for each class or struct body, nested ones on their own."""
    for m in re.finditer(r"\b(class|struct)\s+(\w+)(\s+final)?\s*(:[^{;]*)?\{", text):
        start = m.end()
        depth, i = 1, start
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield m.group(2), text[start:i - 1]


def count(body):
    n, depth, stmt = 0, 0, ""
    for ch in body:
        if ch == "{":
            depth += 1
            if depth == 1 and "(" in re.split(r"=", stmt, maxsplit=1)[0]:
                stmt = "\0"  # a function body: skip it
            continue
        if ch == "}":
            depth -= 1
            if depth == 0 and stmt == "\0":
                stmt = ""
            continue
        if depth:
            continue
        if ch == ";":
            if stmt != "\0" and is_field(stmt):
                n += len(split_top_level(stmt))
            stmt = ""
        elif ch == ":" and re.fullmatch(r"\s*(public|private|protected)\s*", stmt):
            stmt = ""
        else:
            stmt = "" if stmt == "\0" else stmt
            stmt += ch
    return n


def main(argv):
    top = 10
    if "--top" in argv:
        i = argv.index("--top")
        top = int(argv[i + 1])
        del argv[i:i + 2]
    roots = argv or ["game"]
    rows = []
    for root in roots:
        for d, _, files in os.walk(root):
            for f in sorted(files):
                if f.endswith(".h"):
                    path = os.path.join(d, f)
                    for name, body in classes(strip(open(path).read())):
                        rows.append((count(body), name, path))
    rows.sort(key=lambda r: (-r[0], r[1]))
    for n, name, path in rows[:top]:
        print("%4d  %-28s %s" % (n, name, path))


if __name__ == "__main__":
    main(sys.argv[1:])
