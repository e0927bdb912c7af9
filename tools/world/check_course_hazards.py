#!/usr/bin/env python3
"""Checks the generated worlds: no hazard (an explosive barrel, a swinging hammer) stands on the
ground any challenge course of that world is driven over, at any level. Reads data/ as the game
does: each scene's markers and courses from the paths its GamePlayManager names, so it judges what
the generators wrote, not what they meant to write.

    python3 tools/world/check_course_hazards.py [DATA_DIR]      exit 1 naming every hazard found
"""
import glob
import json
import math
import os
import sys

HAZARD_TEMPLATES = {"Props/Barrel", "Props/BigBarrel", "Props/Hammer"}
HAZARD_TAGS = {"tnt", "bigTnt"}
# The half width of a course's ground either side of its line: the street and a car's slide.
HALF_WIDTH = 12.0
# A drift square's run-out round the middle of its cones.
SQUARE_RUN_OUT = 45.0
WORLDS = ["Freeroam", "Canyon", "Coast"]


def _load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def _walk(obj, parent=(0.0, 0.0, 0.0)):
    """Every object of a tree with its ground position (x, z), turning by the parents' yaw."""
    px, pz, pyaw = parent
    pos = obj.get("position", [0, 0, 0])
    yaw = math.radians(pyaw)
    x = px + pos[0] * math.cos(yaw) + pos[2] * math.sin(yaw)
    z = pz - pos[0] * math.sin(yaw) + pos[2] * math.cos(yaw)
    here = (x, z, pyaw + obj.get("rotation", [0, 0, 0])[1])
    yield obj, (x, z)
    for child in obj.get("children", []):
        yield from _walk(child, here)


def _near_line(p, line, half):
    if len(line) == 1:
        return math.dist(p, line[0]) <= half
    for a, b in zip(line, line[1:]):
        vx, vz = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((p[0] - a[0]) * vx + (p[1] - a[1]) * vz) / ((vx * vx + vz * vz) or 1.0)))
        if math.dist(p, (a[0] + vx * t, a[1] + vz * t)) <= half:
            return True
    return False


def _component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def course_areas(resources, starters, courses):
    """(name, line, half width) of every course under `courses`, with its marker from `starters`."""
    areas = []
    for path in sorted(glob.glob(os.path.join(resources, courses, "[0-9]*", "*", "*.json"))):
        level = os.path.basename(os.path.dirname(os.path.dirname(path)))
        number, kind = os.path.basename(path)[:-5].split("_", 1)
        course = _load(path)
        positions = {o.get("name"): p for o, p in _walk(course)}
        keeper = _component(course, "CheckPointKeeper") or {"checkpoints": []}
        checkpoints = [positions[ref.lstrip("@").split("/")[-1]] for ref in keeper["checkpoints"]]
        marker_file = os.path.join(resources, starters, level, kind, number + ".json")
        marker, record = None, {}
        if os.path.exists(marker_file):
            m = _load(marker_file)
            marker = tuple(m["position"][0:3:2])
            record = next((_component(o, "EventProperties") for o, _ in _walk(m) if _component(o, "EventProperties")),
                          {})
        name = os.path.relpath(path, resources)
        cones = [p for o, p in _walk(course) if o.get("name", "").startswith("Cone")]
        if cones:
            centre = (sum(p[0] for p in cones) / len(cones), sum(p[1] for p in cones) / len(cones))
            areas.append((name, [centre], SQUARE_RUN_OUT))
        if len(checkpoints) > 1:
            line = ([marker] if marker else []) + checkpoints
            if record.get("lap", 0) > 0:
                line.append(checkpoints[0])
            areas.append((name, line, HALF_WIDTH))
        else:
            # A street show: its start and its boxes, in the order they stand along the way.
            line = [p for o, p in _walk(course)][1:]
            areas.append((name, line, HALF_WIDTH))
    return areas


def hazards(scene):
    for root in scene["objects"]:
        for obj, p in _walk(root):
            if obj.get("template") in HAZARD_TEMPLATES or obj.get("tag") in HAZARD_TAGS:
                yield obj.get("name", "?"), p


def check(data):
    resources = os.path.join(data, "Resources")
    problems, counted = [], 0
    for world in WORLDS:
        scene = _load(os.path.join(data, "Scenes", world + ".json"))
        gpm = next(c for root in scene["objects"] for o, _ in _walk(root) for c in o.get("components", [])
                   if c.get("type") == "GamePlayManager")
        starters = gpm.get("eventStartersPath", "Events/EventStarters/")
        if not starters:
            continue
        areas = course_areas(resources, starters, gpm.get("coursesPath", "Events/"))
        found = list(hazards(scene))
        counted += len(found)
        if not areas:
            problems.append("%s: no courses found under %s" % (world, gpm.get("coursesPath", "Events/")))
        for name, p in found:
            for course, line, half in areas:
                if _near_line(p, line, half):
                    problems.append("%s: %s at (%.0f, %.0f) is on the course %s" % (world, name, p[0], p[1], course))
    return problems, counted


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data")
    problems, counted = check(data)
    for line in problems:
        print(line)
    if problems:
        return 1
    print("%d hazards, none on a course" % counted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
