#!/usr/bin/env python3
"""Writes the lap-race scene and its resources:

  data/Scenes/Race.json            the circuit, its grid, kerbs, barriers, stands and scenery, four
                                   cars (the player's last on the grid), the cameras, the start
                                   lights, the dashboard and the final menu
  data/Resources/Race/*.mat        the race's materials
  data/Resources/Race/Gear*.png    the gear pictures of the dashboard
  data/Resources/Misc/RaceEntrance.json
                                   the gate that takes a free-roam car to the race

The circuit is a closed Catmull-Rom curve through the control points below, resampled to evenly
spaced waypoints; the generator prints its length. The street race on the city's roads
(tools/world/street_circuit.py) is written with it and shares everything here but its
surroundings. Deterministic, standard library only:
run `python3 tools/world/race.py` after changing it (`--out DIR` writes DIR/data/... instead, which
the generator test compares with the committed files).
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
from lib import files, paths, scene  # noqa: E402
from lib import ui as lib_ui  # noqa: E402
from lib.ui import obj, widget  # noqa: E402

RES = paths.RESOURCES

import race_art  # noqa: E402

HALF_WIDTH = 7.0       # track half width, m
RUNOFF = 5.0           # grass between the track edge and the barrier
WAYPOINT_STEP = 12.0   # spacing of the circuit's waypoints
ROAD_STEP = 8.0        # spacing of the road tiles
BARRIER_STEP = 12.0
TOTAL_LAPS = 3
GRID_GAP = 9.0         # metres between grid rows
ENTRY_FEE = 500        # the race's price; the prizes by place on "normal" (less on easy, more on hard)
PRIZES = [3000, 1500, 600]

# The circuit, driven in this order (x right, z forward). The start line lies on the first
# straight, between the first two points.
CONTROL = [
    (0, -330), (0, -120), (0, 120), (6, 300), (60, 420), (170, 470), (300, 450), (380, 370),
    (390, 250), (330, 170), (260, 120), (250, 30), (320, -40), (440, -70), (540, -140),
    (560, -270), (500, -380), (380, -420), (260, -380), (170, -440), (70, -480), (10, -420),
]

# The four cars: name, paint, the computer driver's car (None for the player). The grid runs in
# this order from the front. Each rival has its own engine (a share of the base torque); how hard
# they drive it is the difficulty's.
CARS = [
    ("Rival Blue", (0.12, 0.35, 0.85), dict(power=1.0, maxAngle=34, look=0.45)),
    ("Rival Yellow", (0.95, 0.75, 0.1), dict(power=0.97, maxAngle=32, look=0.45)),
    ("Rival Green", (0.15, 0.65, 0.3), dict(power=0.94, maxAngle=30, look=0.45)),
    ("Player", (0.85, 0.12, 0.1), None),
]


def r3(v):
    return [round(float(c), 4) for c in v]


# ---------------------------------------------------------------- the curve
def catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def dense_curve(points, per_segment=60):
    n = len(points)
    out = []
    for k in range(n):
        p0, p1, p2, p3 = points[(k - 1) % n], points[k], points[(k + 1) % n], points[(k + 2) % n]
        for s in range(per_segment):
            out.append(catmull(p0, p1, p2, p3, s / per_segment))
    return out


def resample(curve, step, start):
    """Evenly spaced points along the closed polyline, beginning at the point nearest `start`."""
    n = len(curve)
    k0 = min(range(n), key=lambda k: (curve[k][0] - start[0]) ** 2 + (curve[k][1] - start[1]) ** 2)
    ring = curve[k0:] + curve[:k0] + [curve[k0]]
    total = sum(math.dist(ring[k], ring[k + 1]) for k in range(len(ring) - 1))
    count = max(8, int(round(total / step)))
    step = total / count
    out, k, acc, target = [], 0, 0.0, 0.0
    while len(out) < count:
        seg = math.dist(ring[k], ring[k + 1])
        if acc + seg >= target:
            t = (target - acc) / seg if seg > 0 else 0
            out.append((ring[k][0] + (ring[k + 1][0] - ring[k][0]) * t, ring[k][1] + (ring[k + 1][1] - ring[k][1]) * t))
            target += step
        else:
            acc += seg
            k += 1
    return out, total


def frames(points):
    """Per point: position, unit direction and unit right (x right, z forward: right = (dz, -dx))."""
    n = len(points)
    out = []
    for k in range(n):
        a, b = points[(k - 1) % n], points[(k + 1) % n]
        dx, dz = b[0] - a[0], b[1] - a[1]
        l = math.hypot(dx, dz)
        d = (dx / l, dz / l)
        out.append((points[k], d, (d[1], -d[0])))
    return out


def curvature(points, k):
    n = len(points)
    a, b, c = points[(k - 1) % n], points[k], points[(k + 1) % n]
    h1 = math.atan2(b[0] - a[0], b[1] - a[1])
    h2 = math.atan2(c[0] - b[0], c[1] - b[1])
    d = (h2 - h1 + math.pi) % (2 * math.pi) - math.pi
    return d / max(math.dist(a, b), 1e-6)  # positive: turning right


def yaw(d):
    return math.degrees(math.atan2(d[0], d[1]))


# ---------------------------------------------------------------- scene helpers
def mesh(mesh_name, material, shadows=True):
    return scene.renderer(mesh_name, "Race/" + material, cast=shadows)


def box(name, pos, size, material, rot=(0, 0, 0), collider=False, shadows=True, children=None):
    comps = [mesh("Box", material, shadows)]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.3})
    return scene.node(name, pos=pos, rot=rot, scale=size, comps=comps, children=children)


def group(name, children, pos=(0, 0, 0), rot=(0, 0, 0), active=True):
    return scene.node(name, pos=pos if any(pos) else None, rot=rot, children=children,
                      active=None if active else False)


def ui(name, kind, pos, size, anchor=(0.5, 0.5), pivot=None, children=None, active=True, **fields):
    """An object with one widget; the race's widgets are pivoted on their anchor unless told."""
    return obj(name, [widget(kind, pos, size, anchor, pivot=pivot or anchor, **fields)], children, active)


def label(name, text, pos, size, font_size, anchor=(0.5, 0.5), pivot=None, color=(1, 1, 1, 1), bold=True, align=1,
          zh=None, translate=True, active=True):
    """The race's labels: white and bold unless told, with the label's own overflow and smallest size."""
    return lib_ui.label(name, text, pos, size, font_size, list(color), align, anchor, pivot,
                        font=lib_ui.BOLD if bold else None, overflow=None, min_font_size=None, raycast=False,
                        zh=zh, translate=translate, active=active)


def button(name, caption, pos, size, anchor, calls, color, font_size=26, pivot=None, texture="UI/Button"):
    o = ui(name, "Sprite", pos, size, anchor, pivot, texture=texture, color=list(color))
    o["components"].append({"type": "Button", "defaultColor": list(color),
                            "onClick": [{"target": "@/RaceManager", "call": c} for c in calls]})
    if caption:
        o["children"] = [label("Caption", caption, (0, 0), size, font_size)]
    return o


# ---------------------------------------------------------------- materials
MATERIALS = {
    "Asphalt": ("Standard", (0.22, 0.23, 0.25), 0.2),
    "AsphaltGrid": ("Standard", (0.2, 0.21, 0.23), 0.2),
    "Grass": ("Standard", (0.24, 0.48, 0.2), 0.05),
    "GrassDark": ("Standard", (0.19, 0.4, 0.17), 0.05),
    "Gravel": ("Standard", (0.7, 0.64, 0.52), 0.05),
    "Line": ("Standard", (0.95, 0.95, 0.93), 0.2),
    "KerbRed": ("Standard", (0.85, 0.1, 0.08), 0.3),
    "KerbWhite": ("Standard", (0.95, 0.95, 0.95), 0.3),
    "Barrier": ("Standard", (0.82, 0.84, 0.86), 0.3),
    "BarrierBlue": ("Standard", (0.1, 0.3, 0.75), 0.3),
    "Tyre": ("Standard", (0.06, 0.06, 0.07), 0.1),
    "Concrete": ("Standard", (0.6, 0.6, 0.62), 0.1),
    "Seat": ("Standard", (0.15, 0.35, 0.75), 0.3),
    "SeatRed": ("Standard", (0.75, 0.15, 0.12), 0.3),
    "Roof": ("Standard", (0.92, 0.93, 0.95), 0.4),
    "Steel": ("Standard", (0.35, 0.37, 0.4), 0.6, 0.7),
    "Trunk": ("Standard", (0.36, 0.25, 0.15), 0.05),
    "Leaves": ("Standard", (0.16, 0.42, 0.16), 0.05),
    "LeavesLight": ("Standard", (0.3, 0.55, 0.2), 0.05),
    "Hill": ("Standard", (0.32, 0.5, 0.28), 0.02),
    "Building": ("Standard", (0.78, 0.74, 0.68), 0.1),
    "Window": ("Standard", (0.25, 0.35, 0.45), 0.8),
    "Crowd1": ("Standard", (0.9, 0.3, 0.2), 0.1),
    "Crowd2": ("Standard", (0.2, 0.4, 0.9), 0.1),
    "Crowd3": ("Standard", (0.95, 0.85, 0.2), 0.1),
    "Crowd4": ("Standard", (0.95, 0.95, 0.95), 0.1),
    "Banner": ("Standard", (0.95, 0.45, 0.08), 0.3),
    "Checker": ("Standard", (0.08, 0.08, 0.08), 0.2),
    "LightOff": ("Standard", (0.08, 0.08, 0.09), 0.5),
    "LightRed": ("Emissive", (1.0, 0.08, 0.05), 0.5),
    "LightGreen": ("Emissive", (0.1, 1.0, 0.25), 0.5),
    "PanelRed": ("Emissive", (0.85, 0.06, 0.04), 0.3),
    "PanelGreen": ("Emissive", (0.08, 0.85, 0.2), 0.3),
    "CarGlass": ("Glass", (0.1, 0.12, 0.15), 0.9),
    "CarTrim": ("Standard", (0.08, 0.08, 0.09), 0.4),
    "Rim": ("Standard", (0.75, 0.76, 0.78), 0.8, 0.9),
    "Dash": ("Standard", (0.12, 0.12, 0.13), 0.3),
    "Needle": ("Emissive", (1.0, 0.4, 0.1), 0.3),
    "HeadLamp": ("Emissive", (1.0, 0.97, 0.88), 0.8),
    "TailLamp": ("Standard", (0.45, 0.04, 0.04), 0.6),
    "BrakeLamp": ("Emissive", (1.0, 0.05, 0.05), 0.6),
    "ReverseLamp": ("Emissive", (1.0, 1.0, 1.0), 0.6),
    "Smoke": ("UnlitTransparent", (0.9, 0.9, 0.9), 0.0),
    "GateSign": ("Emissive", (1.0, 0.55, 0.1), 0.4),
}


def write_materials():
    paints = {"Paint%d" % k: ("CarPaint", c[1], 0.88) for k, c in enumerate(CARS)}
    for name, entry in list(MATERIALS.items()) + list(paints.items()):
        shader, color, gloss = entry[0], entry[1], entry[2]
        metal = entry[3] if len(entry) > 3 else (0.15 if shader == "CarPaint" else 0.0)
        m = {"shader": shader, "colors": {"_Color": list(color) + [1]},
             "floats": {"_Glossiness": gloss, "_Metallic": metal}}
        if shader == "Emissive":
            m["colors"]["_EmissionColor"] = list(color) + [1]
            m["floats"]["_Intensity"] = 2.0
        if shader == "CarPaint":
            m["colors"]["_OverlayColor"] = [1, 1, 1, 0]
            m["floats"]["_ReflectionGlossiness"] = 0.9
        if name == "Smoke":
            m["colors"]["_Color"] = [0.9, 0.9, 0.9, 0.55]
            m["textures"] = {"_MainTex": "Misc/SoftPuff"}
        files.write_json(os.path.join(RES, "Race", name + ".mat"), m)


# ---------------------------------------------------------------- the circuit
def road(wp, fine):
    objs = []
    n = len(fine)
    for k in range(n):
        a, b = fine[k], fine[(k + 1) % n]
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        d = ((b[0] - a[0]), (b[1] - a[1]))
        l = math.hypot(*d)
        d = (d[0] / l, d[1] / l)
        y = yaw(d)
        mat = "Asphalt" if k % 2 == 0 else "AsphaltGrid"
        objs.append(box("Road", (mid[0], -0.03, mid[1]), (2 * HALF_WIDTH, 0.1, l + 0.8), mat, (0, y, 0),
                        shadows=False))
        right = (d[1], -d[0])
        for side in (-1, 1):
            o = HALF_WIDTH - 0.45
            objs.append(box("EdgeLine", (mid[0] + right[0] * o * side, 0.025, mid[1] + right[1] * o * side),
                            (0.25, 0.02, l + 0.8), "Line", (0, y, 0), shadows=False))
    return objs


def kerbs(fine):
    objs = []
    n = len(fine)
    for k in range(n):
        c = curvature(fine, k)
        if abs(c) < 1 / 220.0:
            continue
        a, b = fine[k], fine[(k + 1) % n]
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        d = (b[0] - a[0], b[1] - a[1])
        l = math.hypot(*d)
        d = (d[0] / l, d[1] / l)
        right = (d[1], -d[0])
        # Kerbs on both edges of a bend, striped red and white.
        for side in (-1, 1):
            o = HALF_WIDTH + 0.6
            for s in range(2):
                t = -0.25 + 0.5 * s
                p = (mid[0] + right[0] * o * side + d[0] * l * t, mid[1] + right[1] * o * side + d[1] * l * t)
                objs.append(box("Kerb", (p[0], 0.03, p[1]), (1.2, 0.08, l / 2 + 0.05),
                                "KerbRed" if (k * 2 + s) % 2 == 0 else "KerbWhite", (0, yaw(d), 0), shadows=False))
    return objs


def barriers(fine, offset=HALF_WIDTH + RUNOFF):
    """Walls along both sides, BARRIER_STEP long, following the track `offset` from its centre."""
    objs = []
    step = max(1, int(round(BARRIER_STEP / ROAD_STEP)))
    n = len(fine)
    pts = [fine[k] for k in range(0, n, step)]
    m = len(pts)
    for side in (-1, 1):
        off = offset * side
        ring = []
        for k in range(m):
            a, b = pts[(k - 1) % m], pts[(k + 1) % m]
            d = (b[0] - a[0], b[1] - a[1])
            l = math.hypot(*d)
            right = (d[1] / l, -d[0] / l)
            ring.append((pts[k][0] + right[0] * off, pts[k][1] + right[1] * off))
        for k in range(m):
            a, b = ring[k], ring[(k + 1) % m]
            d = (b[0] - a[0], b[1] - a[1])
            l = math.hypot(*d)
            if l < 0.5:
                continue
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            mat = "BarrierBlue" if (k // 3) % 2 == 0 else "Barrier"
            objs.append(box("Barrier", (mid[0], 0.55, mid[1]), (0.5, 1.1, l + 0.5), mat, (0, yaw(d), 0),
                            collider=True))
    return objs


def near_track(p, fine, margin):
    return min((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 for q in fine[::2]) < margin * margin


def start_area(frame0, hw=HALF_WIDTH):
    (p, d, right) = frame0
    y = yaw(d)
    objs = []
    # The start line, checkered.
    for i in range(int(2 * hw)):
        for j in range(2):
            off = -hw + 0.5 + i
            q = (p[0] + right[0] * off + d[0] * (j - 0.5), p[1] + right[1] * off + d[1] * (j - 0.5))
            objs.append(box("StartLine", (q[0], 0.026, q[1]), (1, 0.02, 1),
                            "Checker" if (i + j) % 2 == 0 else "Line", (0, y, 0), shadows=False))
    # Grid boxes behind the line.
    for slot in range(4):
        back, lat = GRID_GAP * slot + 8, (3.5 if slot % 2 == 0 else -3.5)
        q = (p[0] - d[0] * back + right[0] * lat, p[1] - d[1] * back + right[1] * lat)
        for dz, dx, sx, sz in ((2.4, 0, 2.6, 0.2), (0.6, -1.3, 0.2, 3.6), (0.6, 1.3, 0.2, 3.6)):
            c = (q[0] + d[0] * dz + right[0] * dx, q[1] + d[1] * dz + right[1] * dx)
            objs.append(box("GridMark", (c[0], 0.026, c[1]), (sx, 0.02, sz), "Line", (0, y, 0), shadows=False))
    # The gantry over the line with the three start lights and the light board.
    g = hw + 1.5
    gantry = [
        box("PostLeft", (-g, 3.5, 0), (0.5, 7, 0.5), "Steel"),
        box("PostRight", (g, 3.5, 0), (0.5, 7, 0.5), "Steel"),
        box("Beam", (0, 6.9, 0), (2 * g + 0.5, 0.9, 0.6), "Steel"),
        box("Board", (0, 6.9, -0.32), (2 * g - 1, 0.7, 0.05), "PanelRed"),
        box("Sign", (0, 8.0, 0), (8, 1.2, 0.25), "Banner"),
    ]
    lights = []
    for k in range(3):
        x = -2.4 + 2.4 * k
        gantry.append(box("Housing%d" % k, (x, 5.9, -0.1), (1.5, 1.5, 0.5), "LightOff"))
        lights.append({"name": "Light%d" % k, "position": [x, 5.9, -0.4],
                       "children": [{"name": "Bulb", "scale": [1.1, 1.1, 0.2],
                                     "components": [mesh("Sphere", "LightRed", False)]},
                                    {"name": "Glow", "components": [{"type": "Light", "lightType": 1,
                                                                      "color": [1, 0.1, 0.05, 1], "intensity": 2,
                                                                      "range": 14}]}]})
    gantry.append(group("StartLights", lights))
    objs.append(group("Gantry", gantry, (p[0], 0, p[1]), (0, y, 0)))
    return objs


def stands(frames_):
    """Grandstands along the outside of the start straight, with crowds and a roof."""
    objs = []
    rnd = random.Random(19)
    (p, d, right) = frames_[0]
    side = -1  # the left of the straight is its outside
    y = yaw(d)
    for s, along in enumerate((-110, -40, 30)):
        base = HALF_WIDTH + RUNOFF + 6
        q = (p[0] + d[0] * along + right[0] * base * side, p[1] + d[1] * along + right[1] * base * side)
        parts = []
        for row in range(6):
            h = 0.6 + row * 1.2
            parts.append(box("Step", (row * 1.2 * side, h / 2, 0), (1.2, h, 60), "Concrete"))
            for c in range(0, 60, 3):
                mat = "Crowd%d" % rnd.randint(1, 4)
                parts.append(box("Fan", (row * 1.2 * side, h + 0.35, -28.5 + c + rnd.random()),
                                 (0.5, 0.7, 0.45), mat, shadows=False))
        parts.append(box("Roof", (3.5 * side, 10.5, 0), (9, 0.3, 62), "Roof"))
        parts.append(box("RoofPostA", (7.5 * side, 5.2, -29), (0.4, 10.5, 0.4), "Steel"))
        parts.append(box("RoofPostB", (7.5 * side, 5.2, 29), (0.4, 10.5, 0.4), "Steel"))
        parts.append(box("Back", (7.7 * side, 4, 0), (0.3, 8, 60), "SeatRed" if s % 2 else "Seat"))
        objs.append(group("Grandstand%d" % s, parts, (q[0], 0, q[1]), (0, y, 0)))
    # A pit building across the straight.
    base = HALF_WIDTH + RUNOFF + 8
    q = (p[0] + d[0] * -60 + right[0] * base, p[1] + d[1] * -60 + right[1] * base)
    pit = [box("Pits", (4, 3, 0), (8, 6, 90), "Building"),
           box("PitWindows", (-0.02, 4.2, 0), (0.1, 1.4, 86), "Window"),
           box("PitRoof", (4, 6.2, 0), (9, 0.4, 92), "Roof"),
           box("PitSign", (0, 7.2, 0), (0.3, 1.4, 30), "Banner")]
    objs.append(group("PitBuilding", pit, (q[0], 0, q[1]), (0, y, 0)))
    return objs


def scenery(fine):
    rnd = random.Random(7)
    objs = []
    xs = [p[0] for p in fine]
    zs = [p[1] for p in fine]
    lo_x, hi_x, lo_z, hi_z = min(xs) - 120, max(xs) + 120, min(zs) - 120, max(zs) + 120
    trees = []
    tries = 0
    while len(trees) < 160 and tries < 4000:
        tries += 1
        p = (rnd.uniform(lo_x, hi_x), rnd.uniform(lo_z, hi_z))
        if near_track(p, fine, HALF_WIDTH + RUNOFF + 9):
            continue
        h = rnd.uniform(5, 9)
        crown = rnd.uniform(3.2, 5)
        leaves = "Leaves" if rnd.random() < 0.6 else "LeavesLight"
        trees.append(group("Tree", [
            {"name": "Trunk", "position": [0, h * 0.35, 0], "scale": r3((0.5, h * 0.7, 0.5)),
             "components": [mesh("Cylinder", "Trunk")]},
            {"name": "Crown", "position": r3((0, h * 0.75, 0)), "scale": r3((crown, crown * 1.2, crown)),
             "components": [mesh("Sphere", leaves)]},
        ], (p[0], 0, p[1])))
    objs.append(group("Trees", trees))
    # Low hills on the horizon.
    hills = []
    cx, cz = (lo_x + hi_x) / 2, (lo_z + hi_z) / 2
    for k in range(14):
        a = k / 14 * 2 * math.pi
        r = max(hi_x - lo_x, hi_z - lo_z) * 0.75 + rnd.uniform(0, 80)
        s = rnd.uniform(120, 220)
        hills.append({"name": "Hill", "position": r3((cx + math.cos(a) * r, -s * 0.25, cz + math.sin(a) * r)),
                      "scale": r3((s, s * rnd.uniform(0.35, 0.55), s)), "components": [mesh("Sphere", "Hill", False)]})
    objs.append(group("Hills", hills))
    # Tyre stacks on the outside of the bends.
    stacks = []
    n = len(fine)
    for k in range(0, n, 3):
        c = curvature(fine, k)
        if abs(c) < 1 / 120.0:
            continue
        a, b = fine[(k - 1) % n], fine[(k + 1) % n]
        d = (b[0] - a[0], b[1] - a[1])
        l = math.hypot(*d)
        right = (d[1] / l, -d[0] / l)
        side = -1 if c > 0 else 1  # the outside of a right bend is on the left
        off = (HALF_WIDTH + RUNOFF + 1.2) * side
        p = (fine[k][0] + right[0] * off, fine[k][1] + right[1] * off)
        stacks.append(group("TyreStack", [
            {"name": "Tyre", "position": [0, 0.2 + 0.4 * t, 0], "scale": [1.1, 0.38, 1.1],
             "components": [mesh("Cylinder", "Tyre")]} for t in range(3)], (p[0], 0, p[1])))
    objs.append(group("TyreStacks", stacks))
    # Advertising boards behind the barriers of the straights.
    boards = []
    for k in range(0, n, 9):
        if abs(curvature(fine, k)) > 1 / 400.0:
            continue
        a, b = fine[(k - 1) % n], fine[(k + 1) % n]
        d = (b[0] - a[0], b[1] - a[1])
        l = math.hypot(*d)
        right = (d[1] / l, -d[0] / l)
        off = -(HALF_WIDTH + RUNOFF + 2.5)
        p = (fine[k][0] + right[0] * off, fine[k][1] + right[1] * off)
        boards.append(box("Board", (p[0], 1.4, p[1]), (0.2, 1.6, 10), "Banner" if k % 2 else "BarrierBlue",
                          (0, yaw(d) + 0, 0)))
    objs.append(group("Boards", boards))
    return objs, (cx, cz, max(hi_x - lo_x, hi_z - lo_z))


# ---------------------------------------------------------------- cars
WHEELS = [("FR", 0.84, 1.36), ("FL", -0.84, 1.36), ("RR", 0.84, -1.32), ("RL", -0.84, -1.32)]
WHEEL_RADIUS = 0.34
MOUNT_Y = 0.39
TRAVEL = 0.1
ANTI_ROLL = (30000, 24000)
FORCE_APP = 0.3
CENTRE_OF_MASS = (0, 0.22, 0.05)
TORQUE = [[1000, 200], [2500, 270], [4000, 300], [5000, 290], [5500, 260]]


def car(index, name, paint, pace, pos, heading, target_path, circuit_len, hw=HALF_WIDTH):
    car_path = "/Cars/Car%d" % index
    player = pace is None
    mat = "Paint%d" % index
    shell = [
        box("Cabin", (0, 1.02, -0.3), (1.46, 0.42, 1.9), "CarGlass"),
        box("Roof", (0, 1.25, -0.4), (1.38, 0.06, 1.5), mat),
        box("PillarL", (-0.72, 1.02, 0.6), (0.06, 0.44, 0.1), mat, (-30, 0, 0)),
        box("PillarR", (0.72, 1.02, 0.6), (0.06, 0.44, 0.1), mat, (-30, 0, 0)),
        box("Wing", (0, 1.2, -2.0), (1.8, 0.06, 0.42), "CarTrim", (-6, 0, 0)),
        box("WingPostL", (-0.55, 1.0, -1.95), (0.06, 0.36, 0.2), "CarTrim"),
        box("WingPostR", (0.55, 1.0, -1.95), (0.06, 0.36, 0.2), "CarTrim"),
    ]
    body = [
        box("Lower", (0, 0.58, 0), (1.84, 0.42, 4.3), mat),
        box("Hood", (0, 0.82, 1.3), (1.74, 0.08, 1.5), mat, (3, 0, 0)),
        box("Deck", (0, 0.82, -1.55), (1.74, 0.08, 1.1), mat),
        box("Stripe", (0, 0.865, 1.3), (0.4, 0.01, 1.48), "KerbWhite", (3, 0, 0), shadows=False),
        box("Splitter", (0, 0.38, 2.15), (1.9, 0.06, 0.3), "CarTrim"),
        box("Diffuser", (0, 0.42, -2.16), (1.8, 0.16, 0.12), "CarTrim"),
        box("SkirtL", (-0.93, 0.42, 0), (0.04, 0.12, 2.2), "CarTrim"),
        box("SkirtR", (0.93, 0.42, 0), (0.04, 0.12, 2.2), "CarTrim"),
        box("HeadLampL", (-0.62, 0.7, 2.151), (0.4, 0.12, 0.02), "HeadLamp", shadows=False),
        box("HeadLampR", (0.62, 0.7, 2.151), (0.4, 0.12, 0.02), "HeadLamp", shadows=False),
        box("TailLampL", (-0.64, 0.72, -2.151), (0.42, 0.12, 0.02), "TailLamp", shadows=False),
        box("TailLampR", (0.64, 0.72, -2.151), (0.42, 0.12, 0.02), "TailLamp", shadows=False),
        box("NumberPlate", (0, 0.84, 0.45), (0.55, 0.012, 0.55), "KerbWhite", shadows=False),
    ]
    brake = group("BrakeLights", [box("BrakeL", (-0.64, 0.72, -2.16), (0.42, 0.12, 0.02), "BrakeLamp", shadows=False),
                                  box("BrakeR", (0.64, 0.72, -2.16), (0.42, 0.12, 0.02), "BrakeLamp", shadows=False)])
    reverse = group("ReverseLights", [box("ReverseL", (-0.3, 0.5, -2.2), (0.18, 0.08, 0.02), "ReverseLamp",
                                          shadows=False)])
    cockpit = [
        box("Dashboard", (0, 0.84, 0.62), (1.56, 0.2, 0.4), "Dash"),
        box("Binnacle", (-0.38, 0.96, 0.52), (0.46, 0.1, 0.16), "Dash", (-15, 0, 0)),
        {"name": "SpeedDial", "position": [-0.48, 0.97, 0.435], "rotation": [-75, 0, 0], "scale": [0.11, 0.005, 0.11],
         "components": [mesh("Cylinder", "CarTrim", False)]},
        {"name": "RpmDial", "position": [-0.28, 0.97, 0.435], "rotation": [-75, 0, 0], "scale": [0.11, 0.005, 0.11],
         "components": [mesh("Cylinder", "CarTrim", False)]},
        {"name": "SteeringWheel", "position": [-0.38, 0.8, 0.32], "rotation": [-70, 0, 0],
         "children": [{"name": "Rim", "scale": [0.26, 0.26, 0.26], "components": [mesh("Torus", "CarTrim")]},
                      {"name": "Spoke", "scale": [0.24, 0.02, 0.03], "components": [mesh("Box", "Dash")]}]},
        {"name": "SpeedNeedle", "position": [-0.48, 0.972, 0.43], "rotation": [15, 0, 0],
         "children": [{"name": "Pointer", "position": [0, 0.022, 0], "scale": [0.006, 0.044, 0.003],
                       "components": [mesh("Box", "Needle", False)]}]},
        {"name": "RpmNeedle", "position": [-0.28, 0.972, 0.43], "rotation": [15, 0, 0],
         "children": [{"name": "Pointer", "position": [0, 0.022, 0], "scale": [0.006, 0.044, 0.003],
                       "components": [mesh("Box", "Needle", False)]}]},
        {"name": "DriverEye", "position": [-0.38, 1.1, -0.42]},
    ]
    wheels, models = [], []
    for wname, x, z in WHEELS:
        wheel_path = car_path + "/Wheels/" + wname
        wheels.append({"name": wname, "position": r3((x, MOUNT_Y, z)), "components": [
            {"type": "WheelCollider", "radius": WHEEL_RADIUS},
            {"type": "WheelEffects", "skidSmoke": "@" + wheel_path + "/Smoke", "skidAudio": "@" + wheel_path},
            {"type": "AudioSource", "clip": "Misc/SkidLoop", "loop": True, "volume": 0.5, "spatialBlend": 1.0},
        ], "children": [{"name": "Smoke", "position": [0, -0.3, 0], "components": [{
            "type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionEnabled": False,
            "rateOverTime": 0, "startLifetime": 1.2, "startSpeed": 0.8, "startSize": 0.6, "endSizeMultiplier": 4,
            "startColor": [0.85, 0.85, 0.85, 0.45], "endColor": [0.9, 0.9, 0.9, 0], "direction": [0, 1, 0],
            "spread": 40, "worldSpace": True, "maxParticles": 60, "material": "Race/Smoke"}]}]})
        models.append({"name": wname, "position": r3((x, MOUNT_Y - TRAVEL / 2, z)), "children": [
            {"name": "Tyre", "scale": [0.3, 0.68, 0.68], "components": [mesh("Wheel", "Tyre")]},
            {"name": "RimFace", "position": [0.13 if x > 0 else -0.13, 0, 0], "scale": [0.06, 0.46, 0.46],
             "components": [mesh("Wheel", "Rim")]}]})
    order = ["FR", "FL", "RR", "RL"]
    engine = {
        "type": "CarEngine",
        "_FRWheel": "@" + car_path + "/WheelModels/FR", "_FLWheel": "@" + car_path + "/WheelModels/FL",
        "_RRWheel": "@" + car_path + "/WheelModels/RR", "_RLWheel": "@" + car_path + "/WheelModels/RL",
        "_wheelColliders": ["@" + car_path + "/Wheels/" + w for w in order],
        "_wheelEffects": ["@" + car_path + "/Wheels/" + w for w in order],
        "_engineTorqueCurve": TORQUE if player else [[r, round(t * pace["power"], 1)] for r, t in TORQUE],
        "_isPlayer": player,
        "_centerOfMass": "@" + car_path + "/CenterOfMass",
        "_brakeLights": "@" + car_path + "/BrakeLights",
        "_reverseLights": "@" + car_path + "/ReverseLights",
        "_topSpeed": 130 if player else 150,
        # A longer, firmer suspension than the model's own, so the cars ride on their springs
        # rather than on the bump stops through the bends; traction control keeps the launch clean.
        "_suspensionRange": TRAVEL, "_suspensionSpringFront": 42000, "_suspensionSpringRear": 38000,
        "_suspensionDamper": 4200, "_tractionControl": True,
        # The tyres grip hard: bars that keep the body flat and forces taken nearer the centre of
        # mass keep it on its wheels at full lock and through a touch from the side.
        "_antiRollFront": ANTI_ROLL[0], "_antiRollRear": ANTI_ROLL[1], "_forceAppPointDistance": FORCE_APP,
    }
    children = [
        {"name": "CenterOfMass", "position": list(CENTRE_OF_MASS)},
        group("Body", body), group("Shell", shell), group("Cockpit", cockpit), brake, reverse,
        group("Wheels", wheels), group("WheelModels", models),
    ]
    if player:
        engine.update({"_speedNeedle": "@" + car_path + "/Cockpit/SpeedNeedle",
                       "_rpmNeedle": "@" + car_path + "/Cockpit/RpmNeedle",
                       "_speedNeedleMinAngle": 120, "_speedNeedleMaxAngle": -120,
                       "_rpmNeedleMinAngle": 120, "_rpmNeedleMaxAngle": -120,
                       "_steeringWheel": "@" + car_path + "/Cockpit/SteeringWheel"})
    comps = [
        {"type": "Rigidbody", "mass": 1150, "angularDrag": 0.05, "interpolate": True},
        {"type": "BoxCollider", "center": [0, 0.68, 0], "size": [1.84, 0.62, 4.3], "friction": 0.2},
        engine,
        {"type": "TrackManager", "_waypointManager": "@/Circuit", "_target": "@" + target_path,
         "_cName": name, "lapLength": round(circuit_len, 3),
         # The computer drivers read the bend well before they reach it.
         "_laso": 10 if player else pace["look"] * 50, "_lasf": 0.2 if player else pace["look"]},
    ]
    comps.append({"type": "AudioSource", "clip": "Misc/EngineLoop", "loop": True, "volume": 0.3,
                  "spatialBlend": 0.3 if player else 1.0, "maxDistance": 90})
    comps.append({"type": "RaceEngineSound", "car": "@" + car_path, "source": "@" + car_path})
    if player:
        comps.append({"type": "CarControl", "gasButton": "@/UIRoot/Controls/GasButton",
                      "brakeButton": "@/UIRoot/Controls/BrakeButton",
                      "leftButton": "@/UIRoot/Controls/LeftArrowButton",
                      "rightButton": "@/UIRoot/Controls/RightArrowButton"})
        comps.append({"type": "AudioListener"})
        # The garage car goes on this chassis; the stand-in's own body and wheels go when it does.
        garage_order = ["FL", "FR", "RL", "RR"]
        stand_in = (["@" + car_path + "/Body"] + ["@" + car_path + "/Shell/" + b["name"] for b in shell]
                    + ["@" + car_path + "/BrakeLights/" + n for n in ("BrakeL", "BrakeR")]
                    + ["@" + car_path + "/ReverseLights/ReverseL"]
                    + ["@" + car_path + "/Cockpit/" + c["name"] for c in cockpit if c["name"] != "DriverEye"]
                    + ["@" + car_path + "/WheelModels/" + w + "/" + n for w in order for n in ("Tyre", "RimFace")])
        comps.append({"type": "RaceGarageCar", "engine": "@" + car_path, "standIn": stand_in,
                      "driverEye": "@" + car_path + "/Cockpit/DriverEye",
                      "wheels": ["@" + car_path + "/Wheels/" + w for w in garage_order],
                      "wheelModels": ["@" + car_path + "/WheelModels/" + w for w in garage_order]})
    else:
        comps.append({"type": "AiControl", "_brakeCondition": 1, "_target": "@" + target_path,
                      "_cautiousMaxAngle": pace["maxAngle"], "_cautiousSpeedFactor": 0.25,
                      "_cautiousAngularVelocityFactor": 25, "_lateralWanderDistance": 1.5,
                      "_accelSensitivity": 0.1, "_trackHalfWidth": hw})
    o = {"name": "Car%d" % index, "tag": "Player" if player else "RaceCar", "position": r3((pos[0], 0.0, pos[1])),
         "rotation": [0, round(heading, 4), 0], "components": comps, "children": children}
    return o


# ---------------------------------------------------------------- UI
ORANGE = [1.0, 0.55, 0.12, 1]
DARK = [0.08, 0.09, 0.11, 0.78]
WHITE = [1, 1, 1, 1]
DIM = [0.75, 0.78, 0.84, 1]


def hud():
    top_left = ui("RaceInfo", "Sprite", (20, -20), (300, 120), (0, 1), texture="UI/PanelDark", color=DARK,
                  raycastTarget=False, children=[
                      label("PosCaption", "POS", (20, -12), (120, 30), 20, (0, 1), color=DIM, align=0),
                      label("Position", "1", (20, -40), (90, 70), 56, (0, 1), align=0),
                      label("PosOf", "/4", (78, -62), (60, 40), 26, (0, 1), color=DIM, align=0),
                      label("LapCaption", "LAP", (170, -12), (120, 30), 20, (0, 1), color=DIM, align=0),
                      label("Lap", "1/%d" % TOTAL_LAPS, (170, -46), (120, 56), 40, (0, 1), align=0),
                  ])
    cams = ui("CameraButtons", "Widget", (-20, -20), (240, 64), (1, 1), raycastTarget=False, active=False,
              children=[button("RaceCameraButton", "", (0, 0), (240, 64), (0.5, 0.5), ["UiManager.NextCamera"],
                               [0.12, 0.14, 0.18, 0.9], texture="UI/ButtonDark"),
                        label("CameraName", "Change camera", (0, 0), (230, 60), 22)])
    gears = ["Race/Gear%d" % k for k in range(6)]
    speedo = ui("Speedometer", "Sprite", (0, 20), (360, 160), (0.5, 0), texture="UI/PanelDark", color=DARK,
                raycastTarget=False, active=False, children=[
                    label("Speed", "000", (-40, 28), (200, 80), 72, align=2),
                    label("Unit", "Km/h", (-40, -20), (200, 30), 20, color=DIM, align=2),
                    ui("Gear", "Sprite", (110, 14), (84, 84), texture=gears[0], raycastTarget=False),
                    label("GearCaption", "GEAR", (110, -38), (90, 20), 14, color=DIM),
                    ui("Revs", "Sprite", (0, -52), (320, 14), texture="UI/BarBack", raycastTarget=False,
                       children=[ui("Fill", "Sprite", (0, 0), (320, 14), texture="UI/BarFill", color=ORANGE,
                                    raycastTarget=False, fillMethod=1, fillAmount=0)]),
                ])
    speedo["children"][4]["components"].append({"type": "Slider", "minValue": 0, "maxValue": 6000, "value": 0,
                                                 "interactable": False,
                                                 "fill": "@/UIRoot/Speedometer/Revs/Fill"})
    cockpit = ui("Cockpit", "Widget", (0, 16), (420, 56), (0.5, 0), raycastTarget=False, active=False, children=[
        label("SpeedPanel", "0 Km/h", (-105, 0), (200, 50), 30, color=[0.55, 1, 0.6, 1]),
        label("RpmPanel", "1000", (105, 0), (200, 50), 30, color=[1, 0.6, 0.3, 1]),
    ])
    controls = ui("Controls", "Widget", (0, 0), (1280, 720), raycastTarget=False, children=[
        button("LeftArrowButton", "", (30, 30), (120, 120), (0, 0), [], [1, 1, 1, 0.6], texture="UI/IconArrowLeft"),
        button("RightArrowButton", "", (170, 30), (120, 120), (0, 0), [], [1, 1, 1, 0.6],
               texture="UI/IconArrowRight"),
        button("BrakeButton", "BRAKE", (-170, 30), (120, 120), (1, 0), [], [0.75, 0.15, 0.12, 0.75], 22,
               texture="UI/ButtonRound"),
        button("GasButton", "GAS", (-30, 30), (120, 150), (1, 0), [], [0.2, 0.7, 0.3, 0.75], 24,
               texture="UI/ButtonRound"),
        reset_button(),
    ])
    # The difficulty, chosen on the grid before the green light.
    dcolor = [0.12, 0.14, 0.18, 0.9]
    difficulty = ui("DifficultyButton", "Sprite", (0, -70), (320, 60), (0.5, 1), texture="UI/ButtonDark",
                    color=dcolor, active=False, children=[
                        label("Caption", "RIVALS", (-95, 0), (120, 50), 18, color=DIM, zh="对手"),
                        label("Easy", "EASY", (50, 0), (180, 50), 24, color=[0.5, 0.9, 0.5, 1], zh="简单"),
                        label("Normal", "NORMAL", (50, 0), (180, 50), 24, color=WHITE, zh="普通"),
                        label("Hard", "HARD", (50, 0), (180, 50), 24, color=[1, 0.45, 0.3, 1], zh="困难")])
    difficulty["components"].append({"type": "Button", "defaultColor": dcolor,
                                     "onClick": [{"target": "@/RaceManager", "call": "UiManager.NextDifficulty"}]})
    # The fee, the prizes and the kept bests down the left, clear of the start lights, gone with
    # the difficulty that sets the prizes at the green light. Placed from the difficulty's centre.
    rows = [("Entry", "ENTRY FEE", "报名费", "500", [1, 0.5, 0.45, 1]),
            ("Prize1", "1ST", "第一名", "0", [0.55, 1, 0.6, 1]),
            ("Prize2", "2ND", "第二名", "0", [0.55, 1, 0.6, 1]),
            ("Prize3", "3RD", "第三名", "0", [0.55, 1, 0.6, 1])]
    purse = []
    for k, (name, caption, zh, text, color) in enumerate(rows):
        y = 54 - k * 36
        purse += [label(name + "Caption", caption, (-65, y), (150, 30), 18, color=DIM, zh=zh),
                  label(name, text, (75, y), (130, 34), 26, color=color, translate=False)]
    difficulty["children"].append(ui("Purse", "Sprite", (-470, -128), (300, 156), texture="UI/PanelDark",
                                     color=DARK, raycastTarget=False, children=purse))
    bests = [label("BestLapCaption", "BEST LAP", (-65, 18), (150, 30), 18, color=DIM, zh="最快单圈"),
             label("BestLap", "-:--.--", (75, 18), (130, 34), 24, translate=False),
             label("BestRaceCaption", "BEST RACE", (-65, -18), (150, 30), 18, color=DIM, zh="最佳比赛"),
             label("BestRace", "-:--.--", (75, -18), (130, 34), 24, translate=False)]
    difficulty["children"].append(ui("Records", "Sprite", (-470, -260), (300, 84), texture="UI/PanelDark",
                                     color=DARK, raycastTarget=False, children=bests))
    # A player short of the fee is told so on the grid, and leaves from there.
    cannot_pay = ui("CannotPay", "Sprite", (0, 0), (560, 300), texture="UI/Panel", color=[0.1, 0.11, 0.14, 0.94],
                    active=False, children=[
                        label("Title", "NOT ENOUGH CASH", (0, 95), (520, 56), 38, color=ORANGE, zh="现金不足"),
                        label("NeedCaption", "THE ENTRY FEE IS", (-60, 25), (300, 40), 24, color=DIM,
                              zh="报名费为"),
                        label("Need", "500", (130, 25), (160, 40), 30, color=[1, 0.5, 0.45, 1], translate=False),
                        button("GarageButton", "BACK TO GARAGE", (0, -70), (360, 64), (0.5, 0.5),
                               ["UiManager.BackToGarage"], [1, 1, 1, 1], texture="UI/ButtonOrange")])
    # Tall enough that the last button clears the card's rounded corners.
    final = ui("FinalMenu", "Sprite", (0, 0), (560, 560), texture="UI/Panel", color=[0.1, 0.11, 0.14, 0.94],
               active=False, children=[
                   label("Title", "RACE OVER", (0, 232), (520, 60), 44, color=ORANGE),
                   label("Result", "You finished 4th.", (0, 178), (520, 50), 32),
                   label("PrizeCaption", "PRIZE", (-110, 98), (200, 40), 24, color=DIM, zh="奖金", align=2),
                   label("Prize", "0", (110, 98), (200, 44), 32, color=[0.55, 1, 0.6, 1], translate=False, align=0),
                   label("RaceTimeCaption", "RACE TIME", (-190, 56), (150, 30), 18, color=DIM, zh="比赛用时"),
                   label("RaceTime", "-:--.--", (-55, 56), (130, 36), 24, translate=False),
                   label("BestRaceCaption", "RECORD", (75, 56), (110, 30), 18, color=DIM, zh="纪录"),
                   label("BestRace", "-:--.--", (195, 56), (130, 36), 24, color=ORANGE, translate=False),
                   label("LapCaption", "FASTEST LAP", (-190, 20), (150, 30), 18, color=DIM, zh="最快单圈"),
                   label("Lap", "-:--.--", (-55, 20), (130, 36), 24, translate=False),
                   label("BestLapCaption", "RECORD", (75, 20), (110, 30), 18, color=DIM, zh="纪录"),
                   label("BestLap", "-:--.--", (195, 20), (130, 36), 24, color=ORANGE, translate=False),
                   label("NewRecord", "NEW RECORD!", (0, 138), (240, 30), 20, color=[0.55, 1, 0.6, 1],
                         zh="新纪录！", active=False),
                   button("RestartButton", "RESTART RACE", (0, -45), (360, 64), (0.5, 0.5), ["UiManager.SceneLoad"],
                          [0.2, 0.62, 0.3, 1], texture="UI/ButtonGreen"),
                   button("GarageButton", "BACK TO GARAGE", (0, -125), (360, 64), (0.5, 0.5),
                          ["UiManager.BackToGarage"], [1, 1, 1, 1], texture="UI/ButtonOrange"),
                   button("QuitButton", "QUIT GAME", (0, -205), (360, 64), (0.5, 0.5), ["UiManager.Quit"],
                          [1, 1, 1, 1], texture="UI/ButtonRed"),
               ])
    # On a dark pill: bare light text over the bright sky could not be read.
    hint = ui("HintBack", "Sprite", (0, -20), (560, 34), (0.5, 1), texture="UI/Pill", color=DARK,
              raycastTarget=False, children=[
                  label("Hint", "Arrows or WASD to drive, C changes the camera", (0, 0), (540, 26), 17,
                        color=DIM, bold=False)])
    return {"name": "UIRoot", "components": [{"type": "UIRoot", "referenceResolution": [1280, 720]}],
            "children": [controls, top_left, cams, speedo, cockpit, final, hint, difficulty, cannot_pay]}


def reset_button():
    """Back on the track at the last progress point; R and the pad's select work it through the key
    bindings."""
    color = [0.12, 0.14, 0.18, 0.9]
    o = ui("ResetButton", "Sprite", (-20, -100), (240, 56), (1, 1), texture="UI/ButtonDark", color=color)
    o["components"].append({"type": "Button", "defaultColor": color,
                            "onClick": [{"target": "@/Cars/Car3", "call": "CarControl.ResetCar"}]})
    o["children"] = [label("Caption", "RESET CAR (R)", (0, 0), (230, 50), 20, zh="重置赛车 (R)")]
    return o


def race_manager(camera_names, circuit):
    return {"name": "RaceManager", "components": [{
        "type": "UiManager",
        "car": ["@/Cars/Car3", "@/Cars/Car0", "@/Cars/Car1", "@/Cars/Car2"],
        "cameras": ["@/Cameras/" + c for c in camera_names],
        "finalCam": "@/Cameras/Final Camera",
        "btoCams": "@/UIRoot/CameraButtons",
        "startLights": ["@/Track/Gantry/StartLights/Light%d" % k for k in range(3)],
        "rendStartLight": "@/Track/Gantry/Board",
        "lightTextureR": "Race/PanelRed", "lightTextureG": "Race/PanelGreen",
        "waitTime": 2,
        "interiorHi": "@/UIRoot/Cockpit",
        "interiorLow": "@/Cars/Car3/Shell",
        "speedometer": "@/UIRoot/Speedometer",
        "finalMenu": "@/UIRoot/FinalMenu",
        "menuTemplate": "Race/RaceMenu", "menuParent": "@/UIRoot",
        "hideAtFinish": ["@/UIRoot/Controls", "@/UIRoot/HintBack"],
        "difficultyPanel": "@/UIRoot/DifficultyButton",
        "difficultyCaptions": ["@/UIRoot/DifficultyButton/" + n for n in ("Easy", "Normal", "Hard")],
        "txtCamName": "@/UIRoot/CameraButtons/CameraName",
        "txtSpeed": "@/UIRoot/Speedometer/Speed",
        "txtKm": "@/UIRoot/Speedometer/Unit",
        "txtSpeedPainel": "@/UIRoot/Cockpit/SpeedPanel",
        "txtRPMPainel": "@/UIRoot/Cockpit/RpmPanel",
        "pos1": "@/UIRoot/RaceInfo/Position",
        "txtLap": "@/UIRoot/RaceInfo/Lap",
        "txtFinal": "@/UIRoot/FinalMenu/Result",
        "imgGear": "@/UIRoot/Speedometer/Gear",
        "sptGear": ["Race/Gear%d" % k for k in range(6)],
        "rpmSlider": "@/UIRoot/Speedometer/Revs",
        "totalLaps": TOTAL_LAPS,
        "purse": "@/RaceManager",
        "records": "@/RaceManager",
    }, {
        "type": "RaceRecords", "circuit": circuit, "race": "@/RaceManager", "garageCar": "@/Cars/Car3",
        "gridBestLap": "@/UIRoot/DifficultyButton/Records/BestLap",
        "gridBestRace": "@/UIRoot/DifficultyButton/Records/BestRace",
        "finalRaceTime": "@/UIRoot/FinalMenu/RaceTime", "finalBestRace": "@/UIRoot/FinalMenu/BestRace",
        "finalLap": "@/UIRoot/FinalMenu/Lap", "finalBestLap": "@/UIRoot/FinalMenu/BestLap",
        "newRecord": "@/UIRoot/FinalMenu/NewRecord",
    }, {
        "type": "RacePurse", "entryFee": ENTRY_FEE, "prizes": PRIZES,
        "feeLabel": "@/UIRoot/DifficultyButton/Purse/Entry",
        "prizeLabels": ["@/UIRoot/DifficultyButton/Purse/Prize%d" % k for k in (1, 2, 3)],
        "purseInfo": "@/UIRoot/DifficultyButton/Purse",
        "cannotPay": "@/UIRoot/CannotPay", "cannotPayNeed": "@/UIRoot/CannotPay/Need",
        "finalPrize": "@/UIRoot/FinalMenu/Prize",
    }, {
        # The best flying lap, kept beside the save and driven by a see-through car from the line.
        "type": "RaceGhost", "race": "@/RaceManager", "records": "@/RaceManager",
    }]}


def cameras(frame0, grid_player, view):
    (p, d, right) = frame0
    player = "@/Cars/Car3"
    # The dolly starts high above the far end of the grid, ahead of the cars, looking back at them.
    start = (p[0] + d[0] * 28 + right[0] * 5, p[1] + d[1] * 28 + right[1] * 5)
    grid = (p[0] - d[0] * 22, p[1] - d[1] * 22)
    to_grid = (grid[0] - start[0], grid[1] - start[1])
    look = yaw(to_grid)
    pitch = math.degrees(math.atan2(14, math.hypot(*to_grid)))
    cx, cz, span = view
    far = max(1500, span * 1.6)
    cams = [
        {"name": "Grid Dolly", "position": r3((start[0], 14, start[1])), "rotation": [round(pitch, 3), round(look, 3), 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "farClip": far, "depth": 1},
                        {"type": "StartingGridDollyCam", "target": player, "camManager": "@/RaceManager",
                         "speed": 14, "stopDistance": 1.0, "lookDistance": 30, "targetOffSet": [0, 2.4, -7.5]}]},
        {"name": "Chase Camera", "active": False,
         "components": [{"type": "Camera", "fieldOfView": 58, "farClip": far},
                        {"type": "RaceChaseCam", "target": player, "distance": 7.5, "height": 2.4}]},
        {"name": "Driver Camera", "active": False,
         "components": [{"type": "Camera", "fieldOfView": 44, "nearClip": 0.05, "farClip": far},
                        {"type": "DriverCam", "_car": player, "_target": "@/Cars/Car3/Cockpit/DriverEye"}]},
        {"name": "High Camera", "active": False,
         "components": [{"type": "Camera", "fieldOfView": 55, "farClip": far},
                        {"type": "RaceChaseCam", "target": player, "distance": 13, "height": 5, "damping": 4}]},
        {"name": "Final Camera", "active": False,
         "position": r3((p[0] + right[0] * -28 + d[0] * -10, 22, p[1] + right[1] * -28 + d[1] * -10)),
         "rotation": [28, round(yaw(right) - 20, 3), 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "farClip": far}]},
    ]
    return group("Cameras", cams), ["Chase Camera", "Driver Camera", "High Camera"]


def race_menu():
    """The race menu template: a pause button and the pause panel (escape and the gamepad's start
    button work them through the key bindings)."""
    def btn(name, caption, pos, calls, texture, size=(320, 64)):
        o = ui(name, "Sprite", pos, size, (0.5, 0.5), texture=texture, color=[1, 1, 1, 1])
        o["components"].append({"type": "Button", "onClick": [{"target": "@Controller", "call": c} for c in calls]})
        o["children"] = [label("Caption", caption, (0, 0), size, 24)]
        return o
    pause = ui("PauseButton", "Sprite", (-280, -20), (64, 64), (1, 1), texture="UI/ButtonDark",
               color=[0.12, 0.14, 0.18, 0.9])
    pause["components"].append({"type": "Button", "defaultColor": [0.12, 0.14, 0.18, 0.9],
                                "onClick": [{"target": "@Controller", "call": "RaceMenu.Pause"}]})
    pause["children"] = [label("Bar1", "", (-9, 0), (8, 30), 10), label("Bar2", "", (9, 0), (8, 30), 10)]
    for bar in pause["children"]:
        bar["components"][0]["type"] = "Sprite"
        bar["components"][0]["texture"] = "UI/White"
        for k in ("text", "fontSize", "alignment", "font"):
            bar["components"][0].pop(k, None)
    panel = ui("PausePanel", "Sprite", (0, 0), (1280, 720), texture="UI/White", color=[0, 0, 0, 0.55], active=False,
               children=[ui("Frame", "Sprite", (0, 0), (460, 380), texture="UI/Panel", color=[0.1, 0.11, 0.14, 0.95],
                            children=[label("Title", "PAUSED", (0, 130), (420, 60), 40, color=ORANGE),
                                      btn("ResumeButton", "RESUME", (0, 45), ["RaceMenu.Resume"], "UI/ButtonGreen"),
                                      btn("RestartButton", "RESTART RACE", (0, -35), ["RaceMenu.Restart"],
                                          "UI/ButtonBlue"),
                                      btn("GarageButton", "BACK TO GARAGE", (0, -115), ["RaceMenu.Garage"],
                                          "UI/ButtonOrange")])])
    return {"name": "RaceMenu", "components": [{"type": "Widget", "size": [1280, 720], "raycastTarget": False}],
            "children": [{"name": "Controller", "components": [{"type": "RaceMenu", "pausePanel": "@PausePanel",
                                                                 "pauseButton": "@PauseButton"}]},
                         pause, panel]}


def entrance(scene_name="Race", name="RaceEntrance", banner="Banner"):
    """A free-roam gate: a trigger in the gate opens its race through the loader."""
    return {"name": name, "components": [], "children": [
        {"name": "PostLeft", "position": [-7, 3, 0], "scale": [0.8, 6, 0.8], "components": [mesh("Box", "Steel")]},
        {"name": "PostRight", "position": [7, 3, 0], "scale": [0.8, 6, 0.8], "components": [mesh("Box", "Steel")]},
        {"name": "Banner", "position": [0, 6.4, 0], "scale": [15, 1.6, 0.4], "components": [mesh("Box", banner)]},
        {"name": "Sign", "position": [0, 6.4, -0.22], "scale": [6, 1.0, 0.05], "components": [mesh("Box", "GateSign")]},
        {"name": "CheckerA", "position": [-3.5, 6.4, -0.22], "scale": [1, 1, 0.05], "components": [mesh("Box", "Checker")]},
        {"name": "CheckerB", "position": [3.5, 6.4, -0.22], "scale": [1, 1, 0.05], "components": [mesh("Box", "Checker")]},
        {"name": "Trigger", "position": [0, 2, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [13, 4, 3]},
                        {"type": "RaceEntrance", "sceneName": scene_name}]},
    ]}


def circuit_objects(wp, circuit_len, hw):
    """The waypoints, the four cars on the grid behind the first waypoint and their targets."""
    fr = frames(wp)
    waypoints = [{"name": "WP%03d" % k, "position": r3((p[0], 0.5, p[1]))} for k, p in enumerate(wp)]
    circuit = {"name": "Circuit", "components": [{"type": "WaypointManager", "smoothNodes": True,
                                                 "waypoints": ["@/Circuit/WP%03d" % k for k in range(len(wp))]}],
               "children": waypoints}
    (p, d, right) = fr[0]
    cars, targets = [], []
    for slot, (name, paint, pace) in enumerate(CARS):
        back, lat = GRID_GAP * slot + 8, (3.5 if slot % 2 == 0 else -3.5)
        q = (p[0] - d[0] * back + right[0] * lat, p[1] - d[1] * back + right[1] * lat)
        index = 3 if pace is None else slot
        targets.append({"name": "Target%d" % index})
        cars.append(car(index, name, paint, pace, q, yaw(d), "/Targets/Target%d" % index, circuit_len, hw))
    cars.sort(key=lambda c: c["name"])
    return circuit, group("Targets", targets), group("Cars", cars)


def write_race_scene(scene_name, circuit_key, wp, hw, world_objects, view, ground="Grass", sky_hour=14.5):
    """A lap-race scene: everything but the circuit's own surroundings (`world_objects`) is the
    same on every circuit, so the race plays alike wherever it is held."""
    fr = frames(wp)
    circuit_len = sum(math.dist(wp[k], wp[(k + 1) % len(wp)]) for k in range(len(wp)))
    circuit, targets, cars = circuit_objects(wp, circuit_len, hw)
    cams, camera_names = cameras(fr[0], None, view)
    cx, cz, span = view
    ground_size = span * 3
    objects = [
        # First, so the captions below take the display language chosen at launch.
        {"name": "LanguageManager", "components": [{"type": "LanguageManager", "initLanguage": 1}]},
        {"name": "Sun", "rotation": [50, -40, 0],
         "components": [{"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.15, "shadows": 2}]},
        {"name": "Sky", "components": [{"type": "Sky", "hour": sky_hour, "sun": "@/Sun"}]},
        {"name": "Ground", "position": r3((cx, 0, cz)), "scale": r3((ground_size / 10, 1, ground_size / 10)),
         "components": [mesh("Plane", ground, False),
                        {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [10, 1, 10], "friction": 0.8}]},
        circuit,
    ] + world_objects + [
        targets,
        cars,
        cams,
        race_manager(camera_names, circuit_key),
        hud(),
    ]
    scene = {"comment": "Made by tools/world/%s; edit the generator, not this file." % (
        "race.py" if scene_name == "Race" else "street_circuit.py"), "objects": objects}
    files.write_json(os.path.join(paths.SCENES, scene_name + ".json"), scene, compact=True)
    return circuit_len


def build():
    write_materials()
    race_art.write_gears(os.path.join(RES, "Race"))
    fine_curve = dense_curve(CONTROL)
    start = (0.0, -60.0)
    wp, length = resample(fine_curve, WAYPOINT_STEP, start)
    fine, _ = resample(fine_curve, ROAD_STEP, start)
    fr = frames(wp)
    scenery_objs, view = scenery(fine)
    world_objects = [
        group("Track", road(wp, fine) + kerbs(fine) + start_area(fr[0])),
        group("Barriers", barriers(fine)),
        group("Stands", stands(fr)),
        group("Scenery", scenery_objs),
    ]
    circuit_len = write_race_scene("Race", "Ring", wp, HALF_WIDTH, world_objects, view)
    files.write_json(os.path.join(RES, "Misc", "RaceEntrance.json"), entrance())
    files.write_json(os.path.join(RES, "Race", "RaceMenu.json"), race_menu())
    print("Race: %d waypoints, loop %.1f m (curve %.1f m)" % (len(wp), circuit_len, length))
    return circuit_len


if __name__ == "__main__":
    build()
    import street_circuit  # noqa: E402
    street_circuit.build()
