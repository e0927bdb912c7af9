#!/usr/bin/env python3
"""Writes the templates and materials of the world's props and pickups into data/Resources.

Standard library only and deterministic:  python3 tools/props/make_props.py
    Props/*.mat            materials of the props
    Props/<Name>.json      pickups, barrels, boxes, boost pads, hazards, turbines, signs, smoke
    Misc/PointBoxRigidbody, Misc/AntiBoxRigidbody   a smashed street-show box flying apart
    Misc/SpeedBooster      the push of a boost pad (its body is set when the car drives on)
    Misc/TntEffect         fireball, smoke, flash and bang of a barrel
    Misc/GravitySound      the looping hum inside a zero-gravity area
The world's content plug-ins (tools/world/content_props.py, content_pickups.py) place them.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths, png  # noqa: E402

RES = paths.RESOURCES


def write(path, data):
    files.write_json(os.path.join(RES, path), data, ensure_ascii=False)


# ---------------------------------------------------------------- materials

MATERIALS = {
    # name: (shader, colour, extra floats, emission)
    "Gold": ("Standard", [1.0, 0.78, 0.18, 1], {"_Glossiness": 0.85, "_Metallic": 0.9}, [0.55, 0.38, 0.05, 1]),
    "CashGreen": ("Standard", [0.25, 0.75, 0.3, 1], {"_Glossiness": 0.4}, [0.05, 0.25, 0.08, 1]),
    "Diamond": ("Standard", [0.45, 0.9, 1.0, 1], {"_Glossiness": 0.95, "_Metallic": 0.3}, [0.15, 0.55, 0.75, 1]),
    "ItemPurple": ("Standard", [0.7, 0.35, 1.0, 1], {"_Glossiness": 0.7}, [0.3, 0.1, 0.5, 1]),
    "MapPaper": ("Standard", [0.93, 0.85, 0.62, 1], {"_Glossiness": 0.1}, [0.25, 0.2, 0.08, 1]),
    "BarrelRed": ("Standard", [0.78, 0.1, 0.06, 1], {"_Glossiness": 0.55, "_Metallic": 0.5}, None),
    "BarrelBlack": ("Standard", [0.1, 0.1, 0.11, 1], {"_Glossiness": 0.5, "_Metallic": 0.6}, None),
    "HazardYellow": ("Standard", [0.95, 0.75, 0.1, 1], {"_Glossiness": 0.4}, None),
    "Cardboard": ("Standard", [0.66, 0.48, 0.3, 1], {"_Glossiness": 0.05}, None),
    "PointBox": ("Standard", [0.2, 0.8, 0.35, 1], {"_Glossiness": 0.3}, [0.04, 0.2, 0.06, 1]),
    "AntiBox": ("Standard", [0.85, 0.15, 0.12, 1], {"_Glossiness": 0.3}, [0.25, 0.02, 0.02, 1]),
    "Steel": ("Standard", [0.62, 0.64, 0.68, 1], {"_Glossiness": 0.7, "_Metallic": 0.85}, None),
    "DarkSteel": ("Standard", [0.25, 0.26, 0.29, 1], {"_Glossiness": 0.6, "_Metallic": 0.8}, None),
    "White": ("Standard", [0.92, 0.93, 0.95, 1], {"_Glossiness": 0.5}, None),
    "Concrete": ("Standard", [0.6, 0.6, 0.58, 1], {"_Glossiness": 0.1}, None),
    "BoostPad": ("Emissive", [0.1, 0.6, 1.0, 1], {"_Intensity": 1.6}, None),
    "SignFace": ("Emissive", [1.0, 0.45, 0.1, 1], {"_Intensity": 1.2}, None),
    "RadarDish": ("Standard", [0.85, 0.86, 0.88, 1], {"_Glossiness": 0.6, "_Metallic": 0.4}, None),
    "Wood": ("Standard", [0.5, 0.33, 0.18, 1], {"_Glossiness": 0.15}, None),
    "Grass": ("Standard", [0.33, 0.5, 0.22, 1], {"_Glossiness": 0.05}, None),
    "TunnelLight": ("Emissive", [1.0, 0.85, 0.55, 1], {"_Intensity": 1.4}, None),
}

PARTICLE_MATERIALS = {
    # Soft puffs; the colour of each particle comes from the system.
    "Fire": {"shader": "UnlitTransparent", "renderQueue": 3150, "colors": {"_Color": [1, 0.85, 0.5, 0.9]},
             "textures": {"_MainTex": "Misc/SoftPuff"}},
    "Smoke": {"shader": "UnlitTransparent", "renderQueue": 3100, "colors": {"_Color": [0.35, 0.35, 0.37, 0.6]},
              "textures": {"_MainTex": "Misc/SoftPuff"}},
    "Exhaust": {"shader": "UnlitTransparent", "renderQueue": 3100, "colors": {"_Color": [0.8, 0.8, 0.82, 0.35]},
                "textures": {"_MainTex": "Misc/SoftPuff"}},
    "Sparkle": {"shader": "UnlitTransparent", "renderQueue": 3160, "colors": {"_Color": [1, 1, 1, 0.9]},
                "textures": {"_MainTex": "Misc/SoftPuff"}},
    # See-through volumes: a zero-gravity field, a cash-bonus zone's glow.
    "GravityField": {"shader": "UnlitTransparent", "renderQueue": 3050, "colors": {"_Color": [0.55, 0.35, 1.0, 0.18]}},
    "BonusZone": {"shader": "UnlitTransparent", "renderQueue": 3050, "colors": {"_Color": [1.0, 0.8, 0.2, 0.28]}},
    "Barrier": {"shader": "UnlitTransparent", "renderQueue": 3050, "colors": {"_Color": [1.0, 0.25, 0.15, 0.3]}},
}


def materials():
    for name, (shader, colour, floats, emission) in MATERIALS.items():
        m = {"shader": shader, "colors": {"_Color": colour}, "floats": floats}
        if emission:
            m["colors"]["_EmissionColor"] = emission
        write(f"Props/{name}.mat", m)
    for name, m in PARTICLE_MATERIALS.items():
        write(f"Props/{name}.mat", m)


# ---------------------------------------------------------------- building blocks

def shape(name, mesh, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=(0, 0, 0), shadows=True, extra=None,
          children=None):
    o = {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": f"Primitives/{mesh}", "materials": [f"Props/{material}"],
                         "castShadows": shadows}]}
    if extra:
        o["components"] += extra
    if children:
        o["children"] = children
    return o


def trigger_box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(center)}


def spin(y=90, local=False):
    return {"type": "RotateGameObject", "rot_speed_y": y, "local": local}


def particles(material, **kw):
    p = {"type": "ParticleSystem", "material": f"Props/{material}"}
    p.update(kw)
    return p


def burst(material, count, **kw):
    """A one-off puff: nothing flows, `count` particles leave at once when the object appears."""
    return [particles(material, rateOverTime=0, **kw), {"type": "ParticleBurst", "count": count}]


# ---------------------------------------------------------------- pickups

def pickups():
    # A gold coin on edge that turns, over a faint green glow: 200 cash.
    write("Props/Cash.json", {
        "name": "Cash", "tag": "cash",
        "components": [trigger_box([2.2, 2.6, 2.2], [0, 1.3, 0])],
        "children": [
            shape("Coin", "Cylinder", "Gold", (0, 1.3, 0), (1.1, 0.16, 1.1), (90, 0, 0), extra=[spin(120)]),
            {"name": "Glow", "position": [0, 1.3, 0],
             "components": [{"type": "Light", "lightType": 1, "color": [1, 0.8, 0.3, 1], "intensity": 0.8, "range": 4}]},
        ]})
    # A cut gem: two square pyramids, turning and bobbing. The save remembers it by diamondID.
    write("Props/Diamond.json", {
        "name": "Diamond", "tag": "diamond",
        "components": [trigger_box([2.4, 3, 2.4], [0, 1.5, 0]), {"type": "DiamondProperties", "diamondID": "0"}],
        "children": [
            {"name": "Gem", "position": [0, 1.5, 0], "components": [spin(70)], "children": [
                shape("Top", "Box", "Diamond", (0, 0.25, 0), (0.75, 0.75, 0.75), (45, 0, 45)),
                shape("Base", "Cylinder", "Diamond", (0, -0.2, 0), (0.6, 0.5, 0.6)),
            ]},
            {"name": "Sparkle", "position": [0, 1.5, 0], "components": [
                particles("Sparkle", rateOverTime=6, startLifetime=0.8, startSpeed=0.6, startSize=0.25,
                          endSizeMultiplier=0.1, startColor=[0.6, 0.95, 1, 1], endColor=[0.6, 0.95, 1, 0], spread=180,
                          maxParticles=12)]},
            {"name": "Glow", "position": [0, 1.5, 0],
             "components": [{"type": "Light", "lightType": 1, "color": [0.4, 0.85, 1, 1], "intensity": 1.2, "range": 6}]},
        ]})
    # A collectible: a glowing crate on a pedestal; itemType and itemID come from the placement.
    write("Props/Item.json", {
        "name": "Item", "tag": "item",
        "components": [trigger_box([2.4, 3, 2.4], [0, 1.5, 0]),
                       {"type": "ItemProperties", "itemType": "Collectible", "itemID": "0"}],
        "children": [
            shape("Box", "Box", "ItemPurple", (0, 1.4, 0), (0.9, 0.9, 0.9), (0, 0, 0), extra=[spin(60)]),
            shape("Pedestal", "Cylinder", "Concrete", (0, 0.3, 0), (1.4, 0.6, 1.4)),
        ]})
    # A map piece: a rolled map turning over its pedestal.
    write("Props/MapPiece.json", {
        "name": "MapPiece", "tag": "item",
        "components": [trigger_box([2.4, 3, 2.4], [0, 1.5, 0]),
                       {"type": "ItemProperties", "itemType": "CollectibleMap", "itemID": "0"}],
        "children": [
            {"name": "Roll", "position": [0, 1.5, 0], "components": [spin(80)], "children": [
                shape("Paper", "Cylinder", "MapPaper", (0, 0, 0), (0.35, 1.2, 0.35), (0, 0, 90)),
                shape("Ribbon", "Cylinder", "BarrelRed", (0, 0, 0), (0.4, 0.12, 0.4), (0, 0, 90)),
            ]},
            shape("Pedestal", "Cylinder", "Concrete", (0, 0.3, 0), (1.4, 0.6, 1.4)),
        ]})


# ---------------------------------------------------------------- explosives, boxes, boost pads

def barrel(name, tag, scale, band):
    return {
        "name": name, "tag": tag,
        "components": [trigger_box([1.3 * scale, 1.6 * scale, 1.3 * scale], [0, 0.8 * scale, 0])],
        "children": [
            shape("Drum", "Cylinder", "BarrelRed", (0, 0.75 * scale, 0), (0.9 * scale, 1.5 * scale, 0.9 * scale)),
            shape("BandTop", "Cylinder", band, (0, 1.2 * scale, 0), (0.94 * scale, 0.1 * scale, 0.94 * scale)),
            shape("BandLow", "Cylinder", band, (0, 0.3 * scale, 0), (0.94 * scale, 0.1 * scale, 0.94 * scale)),
            shape("Lid", "Cylinder", "DarkSteel", (0, 1.51 * scale, 0), (0.7 * scale, 0.03 * scale, 0.7 * scale)),
        ]}


def explosives():
    write("Props/Barrel.json", barrel("Barrel", "tnt", 1.0, "HazardYellow"))
    write("Props/BigBarrel.json", barrel("BigBarrel", "bigTnt", 1.8, "BarrelBlack"))
    fire = burst("Fire", 50, startLifetime=0.7, startSpeed=9, startSize=2.2,
                     endSizeMultiplier=2.5, startColor=[1, 0.75, 0.3, 1], endColor=[0.9, 0.2, 0.05, 0], spread=80,
                     gravity=-2, maxParticles=60)
    smoke = burst("Smoke", 30, startLifetime=2.4, startSpeed=4, startSize=2.5,
                      endSizeMultiplier=3, startColor=[0.25, 0.24, 0.24, 0.8], endColor=[0.4, 0.4, 0.4, 0], spread=60,
                      gravity=-0.6, maxParticles=40)
    write("Misc/TntEffect.json", {
        "name": "TntEffect",
        "components": [{"type": "TimedDestroyer", "time": 3.5},
                       {"type": "AudioSource", "clip": "Audios/TntExplosion", "playOnAwake": True, "spatialBlend": 0.6,
                        "maxDistance": 250}],
        "children": [
            {"name": "Fireball", "position": [0, 1, 0], "components": fire},
            {"name": "Smoke", "position": [0, 1.5, 0], "components": smoke},
            {"name": "Flash", "position": [0, 2, 0],
             "components": [{"type": "Light", "lightType": 1, "color": [1, 0.6, 0.25, 1], "intensity": 6, "range": 30},
                            {"type": "TimedDestroyer", "time": 0.25}]},
            {"name": "Shockwave", "template": "Props/Bomsphere"},
        ]})
    write("Props/Bomsphere.json", {
        "name": "Bomsphere", "position": [0, 1, 0], "scale": [6, 6, 6],
        "components": [{"type": "MeshRenderer", "mesh": "Primitives/Sphere", "materials": ["Props/Fire"],
                        "castShadows": False}, {"type": "bomsphere"}]})
    # A destructible crate and what is left of it.
    pieces = []
    for k, (x, y, z, rx) in enumerate([(-0.3, 0.3, 0, 10), (0.3, 0.3, 0.2, 40), (0, 0.9, -0.2, 75), (0.2, 0.6, 0.4, 20),
                                        (-0.35, 0.8, 0.3, 55), (0.1, 0.2, -0.4, 5)]):
        pieces.append(shape(f"Piece{k}", "Box", "Cardboard", (x, y, z), (0.55, 0.08, 0.5), (rx, 30 * k, 0),
                            extra=[{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 5},
                                   {"type": "TimedDestroyer", "time": 6 + 0.3 * k}]))
    write("Props/CrateBroken.json", {"name": "CrateBroken", "children": pieces})
    write("Props/Crate.json", {
        "name": "Crate", "tag": "destructibleProp",
        "components": [trigger_box([1.2, 1.2, 1.2], [0, 0.6, 0]),
                       {"type": "DestructibleProp", "objectToInstantiate": "Props/CrateBroken", "bountyPower": 1}],
        "children": [shape("Box", "Box", "Cardboard", (0, 0.6, 0), (1.1, 1.1, 1.1)),
                     shape("Tape", "Box", "HazardYellow", (0, 1.151, 0), (0.2, 0.01, 1.11))]})
    # Street-show boxes: green ones score, red ones cost.
    for name, tag, material in (("PointBox", "pointbox", "PointBox"), ("AntiBox", "antibox", "AntiBox")):
        write(f"Props/{name}.json", {
            "name": name, "tag": tag,
            "components": [trigger_box([1.6, 1.6, 1.6], [0, 0.8, 0])],
            "children": [shape("Box", "Box", material, (0, 0.8, 0), (1.5, 1.5, 1.5))]})
        debris = burst("Sparkle", 30, startLifetime=0.9, startSpeed=5, startSize=0.35,
                            endSizeMultiplier=0.2, startColor=MATERIALS[material][1], endColor=[1, 1, 1, 0],
                            spread=70, gravity=9.8, maxParticles=40)
        bits = [shape(f"Bit{k}", "Box", material, (0.4 * (k % 3 - 1), 0.8 + 0.3 * (k // 3), 0.3 * (k % 2)),
                      (0.6, 0.6, 0.6), (20 * k, 35 * k, 10 * k),
                      extra=[{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2}]) for k in range(6)]
        write(f"Misc/{name}Rigidbody.json", {
            "name": f"{name}Rigidbody",
            "components": [{"type": "TimedDestroyer", "time": 4}],
            "children": [{"name": "Burst", "position": [0, 0.8, 0], "components": debris}] + bits})
    # A boost pad: an arrowed plate with a glow; tagged so the car's trigger handler pushes it.
    write("Props/BoostPad.json", {
        "name": "BoostPad", "tag": "speedBoost",
        "components": [trigger_box([5, 2, 8], [0, 1, 0])],
        "children": [shape("Plate", "Box", "DarkSteel", (0, 0.04, 0), (5, 0.08, 8), shadows=False)] + [
            shape(f"Arrow{k}", "Wedge", "BoostPad", (0, 0.1, -2.5 + 2.5 * k), (3, 0.05, 1.6), (0, 0, 0), shadows=False)
            for k in range(3)] + [
            {"name": "Glow", "position": [0, 1, 0],
             "components": [{"type": "Light", "lightType": 1, "color": [0.2, 0.6, 1, 1], "intensity": 1.5, "range": 9}]}]})
    write("Misc/SpeedBooster.json", {"name": "SpeedBooster", "components": [{"type": "SpeedBooster"}]})
    write("Misc/GravitySound.json", {
        "name": "GravitySound",
        "components": [{"type": "AudioSource", "clip": "Audios/GravityLoop", "loop": True, "playOnAwake": True,
                        "volume": 0.7}]})


# ---------------------------------------------------------------- moving hazards and landmarks

def hazards():
    # A hammer hanging from a gantry; the head swings across the track.
    write("Props/Hammer.json", {
        "name": "Hammer",
        "children": [
            shape("PostLeft", "Box", "HazardYellow", (-5, 4, 0), (0.6, 8, 0.6), extra=[{"type": "BoxCollider"}]),
            shape("PostRight", "Box", "HazardYellow", (5, 4, 0), (0.6, 8, 0.6), extra=[{"type": "BoxCollider"}]),
            shape("Beam", "Box", "DarkSteel", (0, 8, 0), (10.6, 0.6, 0.8)),
            {"name": "Pivot", "position": [0, 8, 0], "rotation": [0, 0, -50],
             "components": [{"type": "HammerMover", "rotateZ": 50}],
             "children": [
                 shape("Arm", "Box", "Steel", (0, -3, 0), (0.3, 6, 0.3)),
                 shape("Head", "Box", "BarrelRed", (0, -6, 0), (1.2, 1.6, 3.2),
                       extra=[{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": True}]),
             ]},
        ]})
    # A platform sliding to and fro; a child offsets it so the mover works in its parent's space.
    write("Props/MovingPlatform.json", {
        "name": "MovingPlatform",
        "children": [
            {"name": "Deck", "components": [{"type": "PlatformMover", "moveDistance": [0, 0, 14], "movingTime": 2}],
             "children": [
                 shape("Slab", "Box", "HazardYellow", (0, 0, 0), (7, 0.6, 8),
                       extra=[{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": True}]),
                 shape("EdgeL", "Box", "DarkSteel", (-3.6, 0.35, 0), (0.2, 0.2, 8)),
                 shape("EdgeR", "Box", "DarkSteel", (3.6, 0.35, 0), (0.2, 0.2, 8)),
             ]},
        ]})
    # A turning sign on a pole (shops, landmarks).
    write("Props/RotatingSign.json", {
        "name": "RotatingSign",
        "children": [
            shape("Pole", "Cylinder", "Steel", (0, 4, 0), (0.35, 8, 0.35), extra=[{"type": "BoxCollider"}]),
            {"name": "Board", "position": [0, 9, 0], "components": [spin(35)], "children": [
                shape("Face", "Box", "SignFace", (0, 0, 0), (5, 2.2, 0.3)),
                shape("Frame", "Box", "DarkSteel", (0, 0, 0), (5.3, 2.5, 0.2)),
            ]},
        ]})
    # A wind turbine: the rotor turns with the physics steps.
    blades = [shape(f"Blade{k}", "Box", "White", (0, 6, 0), (0.9, 12, 0.25), (0, 0, 0)) for k in range(1)]
    rotor_children = []
    for k in range(3):
        rotor_children.append({"name": f"Arm{k}", "rotation": [0, 0, 120 * k],
                               "children": [dict(blades[0], name="Blade")]})
    write("Props/WindTurbine.json", {
        "name": "WindTurbine",
        "children": [
            shape("Tower", "Cylinder", "White", (0, 15, 0), (1.4, 30, 1.4), extra=[{"type": "BoxCollider"}]),
            shape("Nacelle", "Box", "White", (0, 30.5, -0.8), (1.6, 1.6, 4)),
            {"name": "Rotor", "position": [0, 30.5, 1.4], "rotation": [0, 90, 0],
             "components": [{"type": "BasicTurner", "speed": 1.6}],
             "children": [{"name": "Hub", "rotation": [0, -90, 0], "children": [
                 shape("Cap", "Sphere", "White", (0, 0, 0), (1.4, 1.4, 1.4)),
             ] + rotor_children}]},
        ]})
    # An airport radar: the dish sweeps round, also while the game is paused.
    write("Props/Radar.json", {
        "name": "Radar",
        "children": [
            shape("Mast", "Cylinder", "Concrete", (0, 6, 0), (1.2, 12, 1.2), extra=[{"type": "BoxCollider"}]),
            {"name": "Head", "position": [0, 12.5, 0], "components": [{"type": "RotateGameObject", "rot_speed_y": 60,
                                                                         "local": True}],
             "children": [
                 shape("Dish", "Box", "RadarDish", (0, 0.8, 0.3), (7, 1.6, 0.3), (-12, 0, 0)),
                 shape("Arm", "Box", "DarkSteel", (0, 0.2, 0), (0.4, 0.8, 0.8)),
             ]},
        ]})
    # Exhaust smoke the car's pipes spawn.
    write("Props/ExhaustSmoke.json", {
        "name": "ExhaustSmoke",
        "components": [particles("Exhaust", rateOverTime=14, startLifetime=0.9, startSpeed=1.2, startSize=0.18,
                                 endSizeMultiplier=4, startColor=[0.85, 0.85, 0.88, 0.4], endColor=[0.9, 0.9, 0.92, 0],
                                 direction=[0, 0.2, -1], spread=12, gravity=-0.4, maxParticles=30)]})


def hill_map():
    """A 64 x 64 grey picture of rolling hills (red is height), for MeshFromHeightMap."""
    import math
    n = 64
    rows = []
    for j in range(n):
        row = bytearray()
        for i in range(n):
            x, z = i / (n - 1), j / (n - 1)
            edge = min(x, 1 - x, z, 1 - z) * 4
            h = (0.55 + 0.25 * math.sin(x * 7.1) * math.cos(z * 5.3) + 0.2 * math.sin(x * 15 + z * 11)) * min(1.0, edge)
            v = max(0, min(255, int(round(h * 255))))
            row += bytes([v, v, v, 255])
        rows.append(bytes(row))
    png.write(os.path.join(RES, "Props", "HillMap.png"), n, n, b"".join(rows))


def shop_icons():
    """The beacons over the shops, read from across the city: a lit mast with a turning sign
    in the shop's colour, above the street rows' roofs yet low enough for the chase camera to
    hold it in view down the avenues (placed by ShopIconSpawner)."""
    for name, face, band in (("CarShopIcon", "BoostPad", "White"), ("TuningShopIcon", "SignFace", "DarkSteel")):
        write(f"Misc/{name}.json", {
            "name": name,
            "children": [
                shape("Mast", "Cylinder", "Steel", (0, 8, 0), (1.0, 16, 1.0), shadows=False),
                {"name": "Sign", "position": [0, 22, 0], "components": [spin(40)], "children": [
                    shape("Face", "Box", face, (0, 0, 0), (20, 12, 0.6), shadows=False),
                    shape("Band", "Box", band, (0, 0, 0), (20.6, 1.6, 0.8), shadows=False),
                    shape("Frame", "Box", "DarkSteel", (0, 0, 0), (21, 12.6, 0.4), shadows=False),
                ]},
            ]})


def main():
    hill_map()
    materials()
    pickups()
    explosives()
    hazards()
    shop_icons()


if __name__ == "__main__":
    main()
