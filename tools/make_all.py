#!/usr/bin/env python3
"""Runs every content generator in order, rebuilding what data/ holds from tools/.

    python3 tools/make_all.py                 everything but the vinyl pictures, into data/
    python3 tools/make_all.py --vinyls        the vinyl pictures too (slow: about a minute)
    python3 tools/make_all.py --json-only     only the generators that write JSON (scenes,
                                              templates, materials, meshes), skipping the ones
                                              that only draw pictures or make sounds
    python3 tools/make_all.py --out DIR       write DIR/data/... instead of the repository's data/
    python3 tools/make_all.py --check [...]   regenerate into a scratch folder and name every file
                                              that differs from data/ (exit 1 when one does)

The order matters where one generator reads what another wrote: the world looks for the race's
entrance and the traffic's car templates among the files already written.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)

# (script under tools/, what it makes: "json" when it writes any JSON, else "pictures", "sounds"
# or "vinyls")
GENERATORS = [
    ("cars/make_content.py", "json"),
    ("ui/make_ui.py", "pictures"),
    ("showroom/make_market_ui.py", "pictures"),
    ("controls/make_control_art.py", "pictures"),
    ("maps/make_screen_art.py", "pictures"),
    ("maps/make_map_pictures.py", "pictures"),
    ("vinyls/make_vinyls.py", "vinyls"),
    ("sounds/generate.py", "sounds"),
    ("vinyls/make_customize_ui.py", "json"),
    ("ui/make_garage_room.py", "json"),
    ("showroom/make_showroom_ui.py", "json"),
    ("maps/make_screens.py", "json"),
    ("controls/make_effects.py", "json"),
    ("props/make_props.py", "json"),
    ("props/make_shop_scenes.py", "json"),
    ("traffic/make_traffic.py", "json"),
    ("world/race.py", "json"),
    ("world/make_worlds.py", "json"),
    ("ui/make_garage_scene.py", "json"),
]

# Folders under data/ that only generators fill: a committed file in one that no generator wrote
# is left over from an older generator. Other folders mix hand-made files with generated ones.
GENERATED_FOLDERS = [
    "Resources/BrakeLightMaterials", "Resources/CarMaterials", "Resources/CarPartsSimple", "Resources/CarPrefabs",
    "Resources/CarShadows", "Resources/CashParents", "Resources/Events", "Resources/Lanes", "Resources/MapObjects",
    "Resources/MenuObjects", "Resources/Misc", "Resources/Props", "Resources/Race", "Resources/Traffic",
    "Resources/UI/Customize", "Resources/Wheels", "Resources/World/Canyon", "Resources/World/Coast",
    "Resources/World/Freeroam",
]


def chosen(kinds):
    return [(script, kind) for script, kind in GENERATORS if kind in kinds]


def run(generators, out_root, quiet):
    for script, _ in generators:
        started = time.monotonic()
        command = [sys.executable, os.path.join(TOOLS, script)]
        if out_root is not None:
            command += ["--out", out_root]
        done = subprocess.run(command, cwd=REPO, stdout=subprocess.PIPE if quiet else None, stderr=subprocess.PIPE,
                              text=True)
        if done.returncode != 0:
            sys.stderr.write(done.stderr)
            raise SystemExit("tools/%s failed (exit %d)" % (script, done.returncode))
        sys.stderr.write(done.stderr)
        if not quiet:
            print("tools/%s: %.1f s" % (script, time.monotonic() - started))


def written_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            yield os.path.relpath(os.path.join(folder, name), root)


def compare(scratch_data, repo_data):
    """Lines naming each difference between what the generators wrote and the repository's data/."""
    problems = []
    written = set()
    for rel in sorted(written_files(scratch_data)):
        written.add(rel)
        committed = os.path.join(repo_data, rel)
        if not os.path.exists(committed):
            problems.append("data/%s: written by the generators but not in the repository" % rel)
        elif not filecmp.cmp(os.path.join(scratch_data, rel), committed, shallow=False):
            problems.append("data/%s: differs from what the generators write" % rel)
    for folder in GENERATED_FOLDERS:
        for rel in sorted(written_files(os.path.join(repo_data, folder))):
            rel = os.path.join(folder, rel)
            if rel not in written:
                problems.append("data/%s: no generator writes it any more" % rel)
    return problems, len(written)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", help="write DIR/data/... instead of the repository's data/")
    parser.add_argument("--vinyls", action="store_true", help="also draw the vinyl pictures (slow)")
    parser.add_argument("--json-only", action="store_true", help="only the generators that write JSON")
    parser.add_argument("--check", action="store_true",
                        help="regenerate into a scratch folder and compare with data/ instead of writing data/")
    args = parser.parse_args()
    kinds = {"json"} if args.json_only else {"json", "pictures", "sounds"}
    if args.vinyls:
        kinds.add("vinyls")
    generators = chosen(kinds)
    if not args.check:
        run(generators, os.path.abspath(args.out) if args.out else None, quiet=False)
        return
    if args.out:
        parser.error("--check writes into a scratch folder of its own")
    scratch = tempfile.mkdtemp(prefix="carshop-generated-")
    try:
        run(generators, scratch, quiet=True)
        problems, count = compare(os.path.join(scratch, "data"), os.path.join(REPO, "data"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for line in problems:
        print(line)
    if problems:
        print("%d of the generated files do not match data/: run python3 tools/make_all.py and commit the result, "
              "or change the generator instead of its output" % len(problems))
        raise SystemExit(1)
    print("%d generated files match data/" % count)


if __name__ == "__main__":
    main()
