#!/usr/bin/env python3
"""Writes the garage room: data/Resources/MenuObjects/GarageRoom.json and its materials.

A closed showroom hall: polished dark floor, panelled walls with light strips, a lit turntable
with a turning ring of marker lights, tool cabinets and tyre stacks, a key spot over the car and
coloured fill lights. The car stands at the origin facing +z; the garage camera looks at it from
the front right, so the back and left walls carry most of the detail.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths  # noqa: E402

RES = os.path.join(paths.RESOURCES, "MenuObjects")
MAT = "MenuObjects/Materials/"

MATERIALS = {
    "Floor": {"shader": "Standard", "colors": {"_Color": [0.05, 0.052, 0.06, 1]},
              "floats": {"_Glossiness": 0.55, "_Metallic": 0.0}},
    "FloorLine": {"shader": "Standard", "colors": {"_Color": [0.85, 0.62, 0.1, 1]},
                  "floats": {"_Glossiness": 0.5, "_Metallic": 0.0}},
    "Wall": {"shader": "Standard", "colors": {"_Color": [0.17, 0.18, 0.21, 1]},
             "floats": {"_Glossiness": 0.25, "_Metallic": 0.0}},
    "WallPanel": {"shader": "Standard", "colors": {"_Color": [0.24, 0.25, 0.29, 1]},
                  "floats": {"_Glossiness": 0.45, "_Metallic": 0.3}},
    "Ceiling": {"shader": "Standard", "colors": {"_Color": [0.07, 0.075, 0.085, 1]},
                "floats": {"_Glossiness": 0.1, "_Metallic": 0.0}},
    "LightStrip": {"shader": "Emissive", "colors": {"_Color": [0.95, 0.97, 1.0, 1], "_EmissionColor": [0.9, 0.95, 1.0, 1]},
                   "floats": {"_Intensity": 2.2}},
    "OrangeGlow": {"shader": "Emissive", "colors": {"_Color": [1.0, 0.36, 0.04, 1], "_EmissionColor": [1.0, 0.32, 0.03, 1]},
                   "floats": {"_Intensity": 1.3}},
    "BlueGlow": {"shader": "Emissive", "colors": {"_Color": [0.25, 0.6, 1.0, 1], "_EmissionColor": [0.2, 0.55, 1.0, 1]},
                 "floats": {"_Intensity": 2.0}},
    "TurntableBase": {"shader": "Standard", "colors": {"_Color": [0.06, 0.065, 0.075, 1]},
                      "floats": {"_Glossiness": 0.6, "_Metallic": 0.7}},
    "TurntableTop": {"shader": "Standard", "colors": {"_Color": [0.2, 0.21, 0.24, 1]},
                     "floats": {"_Glossiness": 0.7, "_Metallic": 0.6}},
    "Cabinet": {"shader": "Standard", "colors": {"_Color": [0.72, 0.09, 0.07, 1]},
                "floats": {"_Glossiness": 0.7, "_Metallic": 0.35}},
    "Steel": {"shader": "Standard", "colors": {"_Color": [0.62, 0.64, 0.68, 1]},
              "floats": {"_Glossiness": 0.8, "_Metallic": 0.9}},
    "Rubber": {"shader": "Standard", "colors": {"_Color": [0.05, 0.05, 0.055, 1]},
               "floats": {"_Glossiness": 0.2, "_Metallic": 0.0}},
    "Wood": {"shader": "Standard", "colors": {"_Color": [0.36, 0.24, 0.14, 1]},
             "floats": {"_Glossiness": 0.3, "_Metallic": 0.0}},
}


def mesh(name, kind, material, position, scale=(1, 1, 1), rotation=None, shadows=True, solid=False):
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": "Primitives/" + kind, "materials": [MAT + material],
                         "castShadows": shadows}]}
    if solid:
        # The car stands on it: a box the size of the shape.
        o["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    if rotation:
        o["rotation"] = list(rotation)
    return o


def group(name, children, position=(0, 0, 0), rotation=None, components=None):
    o = {"name": name, "position": list(position), "children": children}
    if rotation:
        o["rotation"] = list(rotation)
    if components:
        o["components"] = components
    return o


def room():
    half_w, half_d, height = 11.0, 11.0, 6.5
    walls = [
        mesh("Floor", "Box", "Floor", (0, -0.05, 0), (2 * half_w, 0.1, 2 * half_d), shadows=False, solid=True),
        mesh("Ceiling", "Box", "Ceiling", (0, height + 0.05, 0), (2 * half_w, 0.1, 2 * half_d), shadows=False),
        mesh("WallBack", "Box", "Wall", (0, height / 2, -half_d), (2 * half_w, height, 0.3)),
        mesh("WallFront", "Box", "Wall", (0, height / 2, half_d), (2 * half_w, height, 0.3)),
        mesh("WallLeft", "Box", "Wall", (-half_w, height / 2, 0), (0.3, height, 2 * half_d)),
        mesh("WallRight", "Box", "Wall", (half_w, height / 2, 0), (0.3, height, 2 * half_d)),
    ]
    # Wall panels with a glowing seam between them.
    panels = []
    for i in range(-4, 5):
        x = i * 2.4
        panels.append(mesh(f"BackPanel{i + 4}", "Box", "WallPanel", (x, 2.6, -half_d + 0.2), (2.2, 3.6, 0.12)))
        panels.append(mesh(f"LeftPanel{i + 4}", "Box", "WallPanel", (-half_w + 0.2, 2.6, x), (0.12, 3.6, 2.2)))
        panels.append(mesh(f"FrontPanel{i + 4}", "Box", "WallPanel", (x, 2.6, half_d - 0.2), (2.2, 3.6, 0.12)))
        panels.append(mesh(f"RightPanel{i + 4}", "Box", "WallPanel", (half_w - 0.2, 2.6, x), (0.12, 3.6, 2.2)))
    trims = [
        mesh("TrimBack", "Box", "OrangeGlow", (0, 0.6, -half_d + 0.27), (2 * half_w - 1, 0.06, 0.04), shadows=False),
        mesh("TrimLeft", "Box", "OrangeGlow", (-half_w + 0.27, 0.6, 0), (0.04, 0.06, 2 * half_d - 1), shadows=False),
        mesh("TrimFront", "Box", "OrangeGlow", (0, 0.6, half_d - 0.27), (2 * half_w - 1, 0.06, 0.04), shadows=False),
        mesh("TrimRight", "Box", "OrangeGlow", (half_w - 0.27, 0.6, 0), (0.04, 0.06, 2 * half_d - 1), shadows=False),
        mesh("TopBandBack", "Box", "BlueGlow", (0, 4.7, -half_d + 0.27), (2 * half_w - 1, 0.05, 0.04), shadows=False),
        mesh("TopBandLeft", "Box", "BlueGlow", (-half_w + 0.27, 4.7, 0), (0.04, 0.05, 2 * half_d - 1), shadows=False),
    ]
    strips = [mesh(f"CeilingStrip{i}", "Box", "LightStrip", (x, height - 0.04, 0), (0.35, 0.06, 12), shadows=False)
              for i, x in enumerate((-3.2, 0, 3.2))]
    # Floor markings: a bay around the turntable.
    lines = [
        mesh("BayLineLeft", "Box", "FloorLine", (-4.6, 0.002, 0), (0.12, 0.004, 9.2), shadows=False),
        mesh("BayLineRight", "Box", "FloorLine", (4.6, 0.002, 0), (0.12, 0.004, 9.2), shadows=False),
        mesh("BayLineBack", "Box", "FloorLine", (0, 0.002, -4.6), (9.32, 0.004, 0.12), shadows=False),
    ]
    markers = []
    for i in range(12):
        markers.append(group(f"Marker{i}", [mesh("Light", "Box", "OrangeGlow", (0, 0, 3.05), (0.16, 0.03, 0.3),
                                                shadows=False)], rotation=(0, i * 30, 0)))
    turntable = group("Turntable", [
        mesh("Base", "Cylinder", "TurntableBase", (0, 0.06, 0), (6.8, 0.12, 6.8)),
        mesh("Top", "Cylinder", "TurntableTop", (0, 0.14, 0), (6.2, 0.04, 6.2), solid=True),
        mesh("Ring", "Torus", "OrangeGlow", (0, 0.12, 0), (6.9, 0.25, 6.9), shadows=False),
        group("Spinner", markers, position=(0, 0.161, 0), components=[{"type": "GarageTurntable", "degreesPerSecond": 8}]),
    ])

    def cabinet(name, x, z, ry):
        parts = [mesh("Body", "Box", "Cabinet", (0, 0.55, 0), (2.2, 1.1, 0.7))]
        for d in range(4):
            parts.append(mesh(f"Drawer{d}", "Box", "Steel", (0, 0.22 + d * 0.24, 0.355), (1.9, 0.025, 0.02), shadows=False))
        parts.append(mesh("Top", "Box", "Wood", (0, 1.13, 0), (2.3, 0.06, 0.8)))
        parts.append(mesh("Board", "Box", "WallPanel", (0, 2.3, -0.3), (2.3, 1.6, 0.05)))
        for t in range(5):
            parts.append(mesh(f"Tool{t}", "Box", "Steel", (-0.8 + t * 0.4, 2.3, -0.26), (0.06, 0.9 - 0.1 * (t % 3), 0.03)))
        return group(name, parts, position=(x, 0, z), rotation=(0, ry, 0))

    def tyre_stack(name, x, z, count):
        tyres = [mesh(f"Tyre{i}", "Wheel", "Rubber", (0, 0.16 + i * 0.31, 0), (0.3, 0.72, 0.72), rotation=(0, 0, 90))
                 for i in range(count)]
        return group(name, tyres, position=(x, 0, z))

    def pillar(name, x, z):
        return group(name, [
            mesh("Column", "Box", "WallPanel", (0, 3.25, 0), (0.6, 6.5, 0.6)),
            mesh("Glow", "Box", "BlueGlow", (0, 3.0, 0.31), (0.06, 4.8, 0.02), shadows=False),
        ], position=(x, 0, z))

    props = [
        cabinet("CabinetBack", -5.5, -half_d + 0.8, 0),
        cabinet("CabinetLeft", -half_w + 0.8, -3.5, 90),
        tyre_stack("TyresBack", 3.8, -half_d + 1.1, 4),
        tyre_stack("TyresBack2", 4.7, -half_d + 1.3, 3),
        tyre_stack("TyresLeft", -half_w + 1.1, 3.5, 5),
        pillar("PillarBackLeft", -half_w + 1.6, -half_d + 1.6),
        pillar("PillarBackRight", half_w - 1.6, -half_d + 1.6),
        pillar("PillarFrontLeft", -half_w + 1.6, half_d - 1.6),
        pillar("PillarFrontRight", half_w - 1.6, half_d - 1.6),
    ]
    lights = [
        {"name": "Sun", "position": [0, 10, 0], "rotation": [55, -35, 0],
         "components": [{"type": "Light", "lightType": 0, "color": [1.0, 0.97, 0.92, 1], "intensity": 0.55, "shadows": 2}]},
        {"name": "KeySpot", "position": [0, 6.2, 0.4], "rotation": [90, 0, 0],
         "components": [{"type": "Light", "lightType": 2, "color": [1.0, 0.98, 0.95, 1], "intensity": 2.6, "range": 14,
                         "spotAngle": 62, "shadows": 2}]},
        {"name": "WarmFill", "position": [-6, 3.2, -6],
         "components": [{"type": "Light", "lightType": 1, "color": [1.0, 0.6, 0.25, 1], "intensity": 1.4, "range": 12}]},
        {"name": "CoolFill", "position": [6.5, 3.0, 5.5],
         "components": [{"type": "Light", "lightType": 1, "color": [0.45, 0.7, 1.0, 1], "intensity": 1.2, "range": 12}]},
        {"name": "RimLight", "position": [0, 3.5, -7],
         "components": [{"type": "Light", "lightType": 1, "color": [0.9, 0.92, 1.0, 1], "intensity": 1.0, "range": 10}]},
    ]
    return {"name": "GarageRoom",
            "comment": "The garage hall around the turntable. Written by tools/ui/make_garage_room.py.",
            "children": [group("Walls", walls + panels + trims + strips + lines), turntable, group("Props", props)]
            + lights}


if __name__ == "__main__":
    for name, m in MATERIALS.items():
        files.write_json(os.path.join(RES, "Materials", name + ".mat"), m, indent=None)
    files.write_json(os.path.join(RES, "GarageRoom.json"), room())
    print("MenuObjects/GarageRoom")
