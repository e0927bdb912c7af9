#!/usr/bin/env python3
"""Writes the street race: data/Scenes/StreetRace.json, a lap race on the free-roam city's own
streets, and data/Resources/Misc/StreetRaceEntrance.json, its gate in free roam.

The circuit follows the city's street grid (tools/world/maps.py, read only) round the race plaza:
straights down the avenues, a rounded corner at each junction it turns at, walls along both kerbs
that close every side street it passes. The race draws the city's own street and block meshes, so
it reads as the city; no traffic. Run through tools/world/race.py (which writes both races) or
alone: `python3 tools/world/street_circuit.py [--out DIR]`.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "cars"))
from lib import files, paths  # noqa: E402

import maps  # noqa: E402
import race  # noqa: E402

SCENE = "StreetRace"
RECORDS_KEY = "Streets"   # the records' circuit name: its own best laps and races
HALF_WIDTH = 5.5          # where the computer drivers keep within: the kerb is at 8 m
WALL_OFFSET = 9.0         # the walls' centre line, on the pavement behind the kerb
CORNER_RADIUS = 22.0      # of the centre line at a junction: inside it the buildings stand clear
START_ALONG = 155.0       # metres from the first corner's exit to the start line

# The junctions the circuit turns at, driven in this order: north up the plaza's east avenue
# (the start straight), west, down past the car showroom's block, east, south past the plaza, west
# again and back along the city's southern street.
CORNERS = [(375, 75), (75, 75), (75, -75), (225, -75), (225, -225), (-75, -225), (-75, -375), (375, -375)]
GATE = (338.0, -190.0)    # on the race plaza, beside the start straight


def centre_line(step=1.0):
    """The closed centre line: straights between the junctions, a quarter circle at each."""
    n = len(CORNERS)
    pts = []
    for k in range(n):
        a, b, c = CORNERS[k - 1], CORNERS[k], CORNERS[(k + 1) % n]
        d_in = ((b[0] - a[0]) / math.dist(a, b), (b[1] - a[1]) / math.dist(a, b))
        d_out = ((c[0] - b[0]) / math.dist(b, c), (c[1] - b[1]) / math.dist(b, c))
        r = CORNER_RADIUS
        p_in = (b[0] - d_in[0] * r, b[1] - d_in[1] * r)
        # The straight from the last corner's exit to this corner's entry.
        if pts:
            q = pts[-1]
            length = math.dist(q, p_in)
            for s in range(1, int(length / step)):
                pts.append((q[0] + (p_in[0] - q[0]) * s * step / length, q[1] + (p_in[1] - q[1]) * s * step / length))
        # The arc: its centre lies r along the exit direction from the entry point.
        centre = (p_in[0] + d_out[0] * r, p_in[1] + d_out[1] * r)
        a0 = math.atan2(p_in[1] - centre[1], p_in[0] - centre[0])
        cross = d_in[0] * d_out[1] - d_in[1] * d_out[0]
        sweep = math.pi / 2 * (1 if cross > 0 else -1)
        count = max(2, int(r * math.pi / 2 / step))
        for s in range(count + 1):
            t = a0 + sweep * s / count
            pts.append((centre[0] + r * math.cos(t), centre[1] + r * math.sin(t)))
    # Close the ring: the straight from the last arc back to the first.
    q, p0 = pts[-1], pts[0]
    length = math.dist(q, p0)
    for s in range(1, int(length / step)):
        pts.append((q[0] + (p0[0] - q[0]) * s * step / length, q[1] + (p0[1] - q[1]) * s * step / length))
    return pts


def start_point():
    """On the first straight (from the last corner north to the first), START_ALONG past the exit."""
    x, z = CORNERS[-1]
    return (x, z + CORNER_RADIUS + START_ALONG)


def near(p, line, margin):
    return min((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 for q in line[::3]) < margin * margin


def city_objects(world, line):
    """The city around the circuit, drawn from the free-roam city's own meshes: its streets and
    blocks; its lamps where they stand clear of the walls; the showrooms without their doors."""
    import city
    kids = [{"name": "Streets", "components": [{"type": "MeshRenderer", "mesh": "World/Freeroam/Streets",
                                                "castShadows": False}]}]
    blocks = []
    for b in world.blocks:
        blocks.append({"name": b.name, "components": [{"type": "MeshRenderer",
                                                        "mesh": "World/Freeroam/Blocks/" + b.name}]})
    kids.append(race.group("Blocks", blocks))
    roads = [r for r in world.roads if r.zone == "city"]
    lamps = [o for o in city.street_lights(roads) if not near((o["position"][0], o["position"][2]), line, WALL_OFFSET + 1.5)]
    kids.append(race.group("StreetLights", lamps))
    shops = []
    for name, colour, caption in (("CarShop", "ShopBlue", "ShopOrange"), ("TuningShop", "ShopOrange", "ShopBlue")):
        x, z = world.landmarks[name]
        s = city.shop(name, x, z, colour, caption)
        s["children"] = [c for c in s["children"] if c.get("tag") != "ShopTrigger"]
        shops.append(s)
    kids.append(race.group("Shops", shops))
    rx, rz = world.landmarks["RaceEntrance"]
    kids.append({"name": "RacePlaza", "position": [rx, 0.04, rz], "scale": [120, 0.05, 120],
                 "components": [{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["World/Concrete"],
                                 "castShadows": False}]})
    return race.group("City", kids)


def corner_stacks(line):
    """Tyre stacks on the outside of each corner, where a late braker would meet the wall."""
    out = []
    n = len(CORNERS)
    for k, b in enumerate(CORNERS):
        a, c = CORNERS[k - 1], CORNERS[(k + 1) % n]
        # The junction's outer corner lies behind the corner, away from both exits.
        d_in = ((b[0] - a[0]) / math.dist(a, b), (b[1] - a[1]) / math.dist(a, b))
        d_out = ((c[0] - b[0]) / math.dist(b, c), (c[1] - b[1]) / math.dist(b, c))
        for t in (-0.3, 0.0, 0.3):
            w = (d_in[0] * (1 - abs(t)) - d_out[0] * (1 + t), d_in[1] * (1 - abs(t)) - d_out[1] * (1 + t))
            lw = math.hypot(*w)
            p = (b[0] + w[0] / lw * 9.5, b[1] + w[1] / lw * 9.5)
            if near(p, line, WALL_OFFSET + 0.6):
                continue
            out.append(race.group("TyreStack", [
                {"name": "Tyre", "position": [0, 0.2 + 0.4 * h, 0], "scale": [1.1, 0.38, 1.1],
                 "components": [race.mesh("Cylinder", "Tyre")]} for h in range(3)], (round(p[0], 3), 0, round(p[1], 3))))
    return out


def build():
    world = maps.freeroam_layout()
    dense = centre_line()
    start = start_point()
    wp, length = race.resample(dense, race.WAYPOINT_STEP, start)
    fine, _ = race.resample(dense, 4.0, start)
    fr = race.frames(wp)
    xs = [p[0] for p in fine]
    zs = [p[1] for p in fine]
    view = ((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2, max(max(xs) - min(xs), max(zs) - min(zs)) + 300)
    world_objects = [
        race.group("Track", race.start_area(fr[0], HALF_WIDTH + 1.5)),
        race.group("Barriers", race.barriers(fine, WALL_OFFSET) + corner_stacks(fine)),
        city_objects(world, fine),
    ]
    circuit_len = race.write_race_scene(SCENE, RECORDS_KEY, wp, HALF_WIDTH, world_objects, view)
    files.write_json(os.path.join(paths.RESOURCES, "Misc", "StreetRaceEntrance.json"),
                     race.entrance(SCENE, "StreetRaceEntrance", "BarrierBlue"))
    print("StreetRace: %d waypoints, loop %.1f m" % (len(wp), circuit_len))
    return circuit_len


if __name__ == "__main__":
    build()
