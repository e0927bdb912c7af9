#!/usr/bin/env python3
"""Checks every Python file under tools/ with pyflakes (unused imports and variables, undefined
names, redefinitions):  tools/lint.py [FILE...]

A report on a line marked "# noqa" is left out, and on one marked "# noqa: F401,..." only when the
report's code is listed (the codes flake8 gives pyflakes' reports), so a module that exists to
re-export names says so where it imports them. Exit status: 0 clean, 1 a report, 77 pyflakes is not
installed (scripts/install-deps.sh installs it).
"""
import os
import re
import shutil
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)

# pyflakes' messages by the code flake8 gives them, for the "# noqa: CODE" markers.
CODES = [
    ("F401", r"imported but unused"),
    ("F402", r"shadowed by loop variable"),
    ("F403", r"used; unable to detect undefined names"),
    ("F405", r"may be undefined, or defined from star imports"),
    ("F541", r"f-string is missing placeholders"),
    ("F811", r"redefinition of unused"),
    ("F821", r"undefined name"),
    ("F823", r"referenced before assignment"),
    ("F841", r"assigned to but never used"),
]
REPORT = re.compile(r"^(?P<path>.+?):(?P<line>\d+):(?:\d+:)? (?P<message>.*)$")
NOQA = re.compile(r"#\s*noqa(?::\s*(?P<codes>[A-Z][0-9]+(?:\s*,\s*[A-Z][0-9]+)*))?", re.IGNORECASE)


def code_of(message):
    for code, pattern in CODES:
        if re.search(pattern, message):
            return code
    return None


def waived(path, line, message, sources):
    if path not in sources:
        try:
            with open(path, encoding="utf-8") as f:
                sources[path] = f.read().splitlines()
        except OSError:
            sources[path] = []
    lines = sources[path]
    if not 1 <= line <= len(lines):
        return False
    mark = NOQA.search(lines[line - 1])
    if not mark:
        return False
    if not mark.group("codes"):
        return True
    codes = {c.strip().upper() for c in mark.group("codes").split(",")}
    return code_of(message) in codes


def main(argv):
    tool = shutil.which("pyflakes3") or shutil.which("pyflakes")
    if not tool:
        print("lint: pyflakes is not installed (scripts/install-deps.sh): skipped")
        return 77
    files = [os.path.abspath(f) for f in argv] or sorted(
        os.path.join(d, f) for d, _, names in os.walk(TOOLS) if "__pycache__" not in d for f in names if f.endswith(".py"))
    os.chdir(REPO)
    files = [os.path.relpath(f) for f in files]
    run = subprocess.run([tool, *files], capture_output=True, text=True)
    sources = {}
    reports = []
    for text in run.stdout.splitlines() + run.stderr.splitlines():
        m = REPORT.match(text)
        if m and waived(m["path"], int(m["line"]), m["message"], sources):
            continue
        reports.append(text)
    if reports:
        print("\n".join(reports))
        print(f"lint: {len(reports)} report(s) in {len(files)} file(s)")
        return 1
    if run.returncode not in (0, 1):  # pyflakes itself failed, with nothing we could read
        print(f"lint: {tool} exited with {run.returncode}")
        return 1
    print(f"lint: {len(files)} Python files are clean")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
