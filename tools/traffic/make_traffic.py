#!/usr/bin/env python3
"""Writes the traffic car templates (Traffic/Car0..), their materials, the traffic spawner
template (Misc/TrafficSpawner), a small street network's lanes for the traffic tests
(Lanes/TrafficTest) and a scene to watch its traffic in (Scenes/TrafficTest: `carshop --scene
TrafficTest`). Deterministic, standard library only:

    python3 tools/traffic/make_traffic.py [--out DIR]   (DIR: write DIR/data/... instead of the repository's)

A traffic car is cheap on purpose: one box collider and a kinematic body, a body from the player
cars' shell generator at low detail (traffic_bodies.py), four drawn wheels that the traffic turns
by its speed. Bodies and paints are combined so
that the street shows sedans, hatchbacks, estates, vans, pickups and taxis in many colours.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cars"))
from lib import files, paths  # noqa: E402
from content import box, node, write_json, write_material  # noqa: E402

import math  # noqa: E402

import road_lanes as lanes  # noqa: E402
import traffic_bodies  # noqa: E402

SCENES = paths.SCENES

M = "Traffic/Materials/"

# Solid colours seen on real streets: mostly greys and muted tones, a few bright ones.
PAINTS = [
    ("White", (0.86, 0.87, 0.88, 1), 0.0),
    ("Silver", (0.62, 0.64, 0.66, 1), 0.7),
    ("Graphite", (0.2, 0.21, 0.23, 1), 0.5),
    ("Black", (0.04, 0.04, 0.05, 1), 0.2),
    ("Red", (0.62, 0.07, 0.06, 1), 0.2),
    ("Navy", (0.08, 0.14, 0.34, 1), 0.4),
    ("Sky", (0.3, 0.55, 0.78, 1), 0.3),
    ("Green", (0.12, 0.32, 0.2, 1), 0.3),
    ("Sand", (0.7, 0.62, 0.46, 1), 0.2),
    ("Orange", (0.86, 0.42, 0.08, 1), 0.1),
    ("TaxiYellow", (0.95, 0.74, 0.08, 1), 0.0),
]


# Body kinds, in metres: overall length, width, the lower body's height, the cabin's height,
# where the cabin starts and ends along z (from the rear), the wheel base and wheel radius.
# The windscreen and the rear window lean over `front` and `rear` metres.
BODIES = {
    "Sedan": dict(length=4.5, width=1.8, lower=0.72, cabin=0.62, cabin0=0.85, cabin1=3.45, base=2.7, wheel=0.33,
                  front=0.75, rear=0.6),
    "Hatch": dict(length=3.9, width=1.74, lower=0.72, cabin=0.66, cabin0=0.3, cabin1=3.0, base=2.45, wheel=0.31,
                  front=0.7, rear=0.3),
    "Estate": dict(length=4.7, width=1.82, lower=0.74, cabin=0.66, cabin0=0.2, cabin1=3.55, base=2.8, wheel=0.33,
                   front=0.75, rear=0.15),
    "Van": dict(length=5.0, width=1.95, lower=0.9, cabin=1.2, cabin0=0.1, cabin1=4.3, base=3.1, wheel=0.36,
                front=0.55, rear=0.0),
    "Pickup": dict(length=5.1, width=1.9, lower=0.86, cabin=0.78, cabin0=2.0, cabin1=3.85, base=3.1, wheel=0.38,
                   front=0.5, rear=0.0),
    "Taxi": dict(length=4.5, width=1.8, lower=0.72, cabin=0.62, cabin0=0.85, cabin1=3.45, base=2.7, wheel=0.33,
                 front=0.75, rear=0.6),
}

# Which paints each body comes in; the order of the templates is fixed by this table.
RANGE = [
    ("Sedan", "Silver"), ("Hatch", "Red"), ("Estate", "Navy"), ("Van", "White"), ("Pickup", "Graphite"),
    ("Taxi", "TaxiYellow"), ("Sedan", "Black"), ("Hatch", "Sky"), ("Estate", "Sand"), ("Van", "Orange"),
    ("Pickup", "Green"), ("Sedan", "White"), ("Hatch", "Graphite"), ("Sedan", "Red"), ("Estate", "Silver"),
    ("Hatch", "White"),
]


def write_materials():
    for name, color, metallic in PAINTS:
        write_material(M + "Paint" + name, "Standard", colors={"_Color": color},
                       floats={"_Glossiness": 0.75, "_Metallic": metallic})
    write_material(M + "Glass", "Standard", colors={"_Color": (0.07, 0.09, 0.11, 1)},
                   floats={"_Glossiness": 0.95, "_Metallic": 0.3})
    write_material(M + "Trim", "Standard", colors={"_Color": (0.07, 0.07, 0.08, 1)}, floats={"_Glossiness": 0.3})
    write_material(M + "Tyre", "Standard", colors={"_Color": (0.05, 0.05, 0.055, 1)}, floats={"_Glossiness": 0.15})
    write_material(M + "Hub", "Standard", colors={"_Color": (0.7, 0.71, 0.73, 1)},
                   floats={"_Glossiness": 0.7, "_Metallic": 0.8})
    write_material(M + "HeadLamp", "Emissive", colors={"_Color": (0.92, 0.93, 0.95, 1), "_EmissionColor": (1, 0.97, 0.88, 1)},
                   floats={"_Intensity": 1.0})
    write_material(M + "TailLamp", "Emissive", colors={"_Color": (0.55, 0.03, 0.03, 1), "_EmissionColor": (1, 0.05, 0.03, 1)},
                   floats={"_Intensity": 0.6})
    write_material(M + "Indicator", "Emissive", colors={"_Color": (0.8, 0.42, 0.05, 1), "_EmissionColor": (1, 0.5, 0.05, 1)},
                   floats={"_Intensity": 0.3})
    write_material(M + "Plate", "Standard", colors={"_Color": (0.85, 0.85, 0.8, 1)}, floats={"_Glossiness": 0.4})


def renderer(path, materials=None, cast=True):
    r = {"type": "MeshRenderer", "mesh": path}
    if materials:
        r["materials"] = materials
    if not cast:
        r["castShadows"] = False
    return r


MESHES = {}  # body kind or wheel radius -> {part: (mesh path, triangles)}, each written once


def body_meshes(kind):
    shape = "Sedan" if kind == "Taxi" else kind  # the taxi is a sedan with a sign
    if shape not in MESHES:
        MESHES[shape] = traffic_bodies.build(shape, BODIES[shape])
    return MESHES[shape]


def wheel_meshes(radius):
    if radius not in MESHES:
        MESHES[radius] = traffic_bodies.build_wheel(radius)
    return MESHES[radius]


def car(kind, paint_name):
    b = BODIES[kind]
    L, W, lo, cab = b["length"], b["width"], b["lower"], b["cabin"]
    paint = M + "Paint" + paint_name
    ride = 0.22  # body floor above the road
    top = ride + lo
    c0, c1 = -L / 2 + b["cabin0"], -L / 2 + b["cabin1"]
    r0, r1 = c0 + b["rear"], c1 - b["front"]  # the roof
    meshes = body_meshes(kind)
    # The painted shell takes the template's paint; glass, trim and lamps keep their own.
    parts = [node("Body", comps=[renderer(meshes["Body"][0], [paint])]),
             node("Trim", comps=[renderer(meshes["Trim"][0])])]
    for lamp in ("HeadLampL", "HeadLampR", "TailLampL", "TailLampR"):
        parts.append(node(lamp, comps=[renderer(meshes[lamp][0], cast=False)]))
    if kind == "Taxi":
        parts.append(box("Sign", M + "HeadLamp", -0.3, 0.3, top + cab - 0.02, top + cab + 0.16, (r0 + r1) / 2 - 0.12,
                         (r0 + r1) / 2 + 0.12))

    r = b["wheel"]
    wm = wheel_meshes(r)
    wheels = []
    refs = []
    for label, x, z in (("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1)):
        name = "Wheel" + label
        refs.append("@Wheels/" + name)
        wx = x * (W / 2 - 0.12)
        wz = z * b["base"] / 2
        # The wheel meshes face -x, outwards on the left: the right-hand ones are turned round.
        turned = (0, 180, 0) if x > 0 else None
        wheels.append(node(name, pos=(wx, r, wz), children=[
            node("Tyre", rot=turned, comps=[renderer(wm["Tyre"][0])]),
            node("Hub", rot=turned, comps=[renderer(wm["Hub"][0], cast=False)]),
        ]))
    height = top + cab + (0.18 if kind == "Taxi" else 0)
    collider_height = height - 0.1
    comps = [
        {"type": "TrafficCar", "wheels": refs, "wheelRadius": r},
        {"type": "Rigidbody", "mass": 1400.0 if kind in ("Van", "Pickup") else 1200.0, "isKinematic": True,
         "drag": 0.05, "angularDrag": 0.3, "centerOfMass": [0, 0.55, 0]},
        {"type": "BoxCollider", "size": [W, collider_height, L], "center": [0, 0.1 + collider_height / 2, 0],
         "friction": 0.5},
    ]
    return node("TrafficCar", tag="Traffic", comps=comps,
                children=[node("Body", children=parts), node("Wheels", children=wheels)])


def triangles(kind):
    """What one car of the kind draws: its body meshes, four wheels and the taxi's sign box."""
    meshes = body_meshes(kind)
    wm = wheel_meshes(BODIES[kind]["wheel"])
    return sum(t for _, t in meshes.values()) + 4 * sum(t for _, t in wm.values()) + (12 if kind == "Taxi" else 0)


class Street:
    def __init__(self, points, width, speed, lanes_each_way):
        self.points, self.width, self.speed, self.lanes = points, width, speed, lanes_each_way


def test_streets():
    """A little town with what a city throws at traffic: a two-lane avenue, T-junctions, a
    crossing, a bend between two streets, dead ends and a hill."""
    return [
        Street([(0, -300), (0, 300)], 16, 50, 2),
        Street([(-250, -150), (250, -150)], 10, 40, 1),
        Street([(0, 0), (250, 0)], 10, 40, 1),
        Street([(-250, 150), (0, 150)], 10, 40, 1),
        Street([(250, -150), (250, 0), (160, 150), (0, 150)], 10, 40, 1),
        Street([(-250, -150), (-250, 150)], 10, 30, 1),
    ]


def hill(x, z):
    return max(0.0, 4.0 - ((x + 250) ** 2 + z ** 2) / 4000.0)


def test_scene():
    """The test town drawn plainly, watched from above one junction, the ring round a point beside it."""
    roads = []
    for i, st in enumerate(test_streets()):
        for k, (a, b) in enumerate(zip(st.points, st.points[1:])):
            length = math.dist(a, b) + st.width
            heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            roads.append(node("Road%d_%d" % (i, k), pos=(mid[0], hill(*mid) + 0.02, mid[1]), rot=(0, heading, 0),
                              scale=(st.width, 0.04, length),
                              comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["World/Asphalt"],
                                      "castShadows": False}]))
    objects = [
        node("Sun", rot=(50, -30, 0), comps=[{"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.1,
                                              "shadows": 2}]),
        node("Sky", comps=[{"type": "Sky", "hour": 15, "sun": "@/Sun"}]),
        node("Ground", pos=(0, -0.01, 0), scale=(80, 1, 80),
             comps=[{"type": "MeshRenderer", "mesh": "Primitives/Plane", "materials": ["World/Grass"],
                     "castShadows": False}, {"type": "BoxCollider", "size": [10, 0.02, 10], "center": [0, -0.01, 0]}]),
        node("Roads", children=roads),
        node("TrafficManager", comps=[lanes.traffic_manager("Lanes/TrafficTest", "@/TrafficCars")]),
        node("TrafficCars"),
        # Where the spawner sits: the ring is centred here, the camera looks at the avenue's crossing.
        node("Viewer", pos=(22, 0, -172), children=[
            node("Main Camera", tag="MainCamera", pos=(0, 9, 0), rot=(17, -45, 0),
                 comps=[{"type": "Camera", "fieldOfView": 55, "farClip": 400}]),
            node("TrafficSpawner", comps=[{"type": "TrafficSpawner"}]),
        ]),
    ]
    files.write_json(os.path.join(SCENES, "TrafficTest.json"), {"objects": objects})


def main():
    if len(sys.argv) != 1:
        raise SystemExit("usage: make_traffic.py [--out DIR]")
    write_materials()
    for i, (kind, paint_name) in enumerate(RANGE):
        t = car(kind, paint_name)
        t["comment"] = f"{kind}, {paint_name.lower()}: made by tools/traffic/make_traffic.py"
        write_json(f"Traffic/Car{i}.json", t)
    write_json("Misc/TrafficSpawner.json", {
        "comment": "Made by tools/traffic/make_traffic.py. Parented to the player car in traffic mode: the traffic "
                   "lives in a ring around it.",
        "name": "TrafficSpawner",
        "components": [{"type": "TrafficSpawner"}],
    })
    lanes.write_lane_graph("Lanes/TrafficTest", lanes.lane_graph(test_streets(), height=hill))
    test_scene()


if __name__ == "__main__":
    main()
