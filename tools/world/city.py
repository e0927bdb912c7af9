"""The city map "Freeroam": its zones (city, port, airport, off-road), connections, zone triggers,
world bounds, start, cash layouts, challenge markers and the traffic's place."""
import json
import math
import os
import random

import content as cw
from scene import box_collider, box_mesh, heading_of, node, renderer, trigger

W = "World/"
GROUND_Y = 0.0


def road_piece(name, a, b, width, material=W + "Road", y=0.02):
    """A straight road segment from a to b (ground points), flat on the ground, no collider: the
    ground below carries the car."""
    length = math.dist(a, b)
    cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    return box_mesh(name, material, [cx, y, cz], [width, 0.04, length], heading_of(a, b), cast=False)


def road_objects(road):
    out = []
    for i, (a, b) in enumerate(zip(road.points, road.points[1:])):
        out.append(road_piece("%s_%d" % (road.name, i), a, b, road.width))
    return out


def buildings_for_block(block, rng, tall=1.0):
    """Buildings along a block's edges, leaving its middle as a yard."""
    out = []
    margin = 6.0
    x0, z0 = block.min
    x1, z1 = block.max
    x0 += margin
    z0 += margin
    x1 -= margin
    z1 -= margin
    depth = 22.0
    idx = 0
    for side in range(4):
        if side in (0, 1):  # south and north rows
            zc = z0 + depth / 2 if side == 0 else z1 - depth / 2
            x = x0
            while x < x1 - 12:
                wdt = min(rng.uniform(20, 36), x1 - x)
                h = rng.choice([12, 16, 20, 28, 36, 48, 64]) * tall
                out.append(box_mesh("Building%d" % idx, W + "MainBuilding", [x + wdt / 2, h / 2, zc],
                                    [wdt - 1.5, h, depth], collide=True))
                idx += 1
                x += wdt
        else:  # west and east columns, between the rows
            xc = x0 + depth / 2 if side == 2 else x1 - depth / 2
            z = z0 + depth
            while z < z1 - depth - 10:
                d = min(rng.uniform(20, 34), z1 - depth - z)
                h = rng.choice([12, 16, 24, 32]) * tall
                out.append(box_mesh("Building%d" % idx, W + "MainBuilding", [xc, h / 2, z + d / 2],
                                    [depth, h, d - 1.5], collide=True))
                idx += 1
                z += d
    return out


def city_zone(world, rng):
    kids = []
    roads = [r for r in world.roads if r.zone == "city"]
    road_nodes = []
    for r in roads:
        road_nodes += road_objects(r)
    kids.append(node("Streets", children=road_nodes))
    squares = {s.name for s in world.squares}
    blocks = []
    for b in world.blocks:
        plot = [s for s in world.squares if s.contains(b.x, b.z)]
        if plot:
            blocks.append(box_mesh(b.name + "Square", W + "Concrete", [b.x, 0.03, b.z], [b.sx, 0.04, b.sz], cast=False))
            continue
        is_shop = any(b.contains(x, z) for x, z in (world.landmarks["CarShop"], world.landmarks["TuningShop"]))
        pave = box_mesh(b.name + "Pavement", W + "Sidewalk", [b.x, 0.06, b.z], [b.sx, 0.1, b.sz], cast=False)
        items = [pave]
        if not is_shop:
            items += buildings_for_block(b, rng)
        blocks.append(node(b.name, children=items))
    kids.append(node("Blocks", children=blocks))
    return node("City", children=kids)


def port_zone(world, rng):
    z = world.zones["port"]
    kids = [box_mesh("Yard", W + "Concrete", [z.x, 0.03, z.z], [z.sx, 0.04, z.sz], cast=False)]
    for r in world.roads_in("port"):
        kids += road_objects(r)
    colours = ["ContainerRed", "ContainerBlue", "ContainerGreen", "ContainerYellow"]
    i = 0
    for row in range(6):
        for col in range(4):
            x = 820 + col * 60
            zz = -400 + row * 40
            if abs(zz + 75) < 20:
                continue
            stack = rng.randint(1, 3)
            for s in range(stack):
                kids.append(box_mesh("Container%d" % i, W + rng.choice(colours), [x, 1.3 + s * 2.6, zz],
                                     [12.2, 2.6, 2.5], collide=True))
                i += 1
    # Cranes along the quay.
    for c in range(3):
        cz = -300 + c * 150
        cx = 1120
        kids.append(node("Crane%d" % c, children=[
            box_mesh("LegA", W + "CraneYellow", [cx - 8, 20, cz - 6], [1.5, 40, 1.5], collide=True),
            box_mesh("LegB", W + "CraneYellow", [cx - 8, 20, cz + 6], [1.5, 40, 1.5], collide=True),
            box_mesh("LegC", W + "CraneYellow", [cx + 8, 20, cz - 6], [1.5, 40, 1.5]),
            box_mesh("LegD", W + "CraneYellow", [cx + 8, 20, cz + 6], [1.5, 40, 1.5]),
            box_mesh("Boom", W + "CraneYellow", [cx + 10, 41, cz], [70, 2.5, 3]),
        ]))
    return node("Port", children=kids)


def airport_zone(world, rng):
    z = world.zones["airport"]
    kids = [box_mesh("Field", W + "Grass", [z.x, 0.01, z.z], [z.sx, 0.02, z.sz], cast=False),
            box_mesh("Runway", W + "Asphalt", [0, 0.03, 950], [1200, 0.04, 46], cast=False),
            box_mesh("Taxiway", W + "Asphalt", [0, 0.03, 830], [1000, 0.04, 22], cast=False)]
    for i in range(24):
        kids.append(box_mesh("RunwayMark%d" % i, W + "RunwayMark", [-575 + i * 50, 0.06, 950], [24, 0.02, 1.2],
                             cast=False))
    for r in world.roads_in("airport"):
        kids += road_objects(r)
    for h in range(4):
        kids.append(box_mesh("Hangar%d" % h, W + "HangarGrey", [-400 + h * 110, 9, 740], [70, 18, 50], collide=True))
    kids.append(box_mesh("Tower", W + "Concrete", [330, 20, 720], [10, 40, 10], collide=True))
    return node("Airport", children=kids)


def connection(world, key):
    roads = [r for r in world.roads if r.zone == key]
    kids = []
    for r in roads:
        kids += road_objects(r)
    return node(key[0].upper() + key[1:], children=kids)


def offroad_template(world):
    """The hills, created on demand: a height field over the zone, from the layout's height map."""
    z = world.zones["offroad"]
    cols, rows = 71, 91
    heights = []
    top = 40.0
    for j in range(rows):
        for i in range(cols):
            x = z.min[0] + z.sx * i / (cols - 1)
            zz = z.min[1] + z.sz * j / (rows - 1)
            heights.append(round(world.ground_height(x, zz) / top, 4))
    root = node("OffroadParent", pos=[z.x, 0, z.z], children=[
        node("Hills", comps=[{"type": "MeshRenderer", "materials": [W + "Sand"]},
                             {"type": "HeightFieldCollider", "heights": heights, "columns": cols, "rows": rows,
                              "size": [z.sx, top, z.sz], "buildMesh": True, "friction": 0.8}])])
    cw.write_json("Misc/OffroadParent.json", root)


def zone_triggers(world):
    """One volume per zone, its box grown to cover the zone's side of every connection, so that
    the next zone's volume is entered before the last one's is left."""
    parts = {"city": ["portCityConnection", "cityAirportConnection", "cityOffroadConnection"],
             "port": ["portCityConnection"], "airport": ["cityAirportConnection", "airportOffroadConnection"],
             "offroad": ["cityOffroadConnection", "airportOffroadConnection"]}
    names = {"city": "City", "port": "Port", "airport": "Airport", "offroad": "Offroad"}
    out = []
    for zone, conns in parts.items():
        box = world.zones[zone]
        lo = list(box.min)
        hi = list(box.max)
        for key in conns:
            for road in [r for r in world.roads if r.zone == key]:
                pts = road.points
                # Which end touches this zone.
                if not (box.contains(*pts[0], margin=60) or box.contains(*pts[-1], margin=60)):
                    continue
                if not box.contains(*pts[0], margin=60):
                    pts = list(reversed(pts))
                for p in partial(pts, 0.6):
                    lo = [min(lo[0], p[0] - 12), min(lo[1], p[1] - 12)]
                    hi = [max(hi[0], p[0] + 12), max(hi[1], p[1] + 12)]
        cx, cz = (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2
        out.append(trigger(names[zone] + "Zone", [cx, 20, cz], [hi[0] - lo[0], 80, hi[1] - lo[1]],
                           comps=[{"type": "InteractiveTrigger", "voidEnterName": "Enable" + names[zone],
                                   "voidExitName": "Disable" + names[zone]}], tag="interactiveTrigger"))
    return node("ZoneTriggers", children=out)


def partial(points, share):
    """The first `share` of a polyline's length."""
    total = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
    want = total * share
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        d = math.dist(a, b)
        if d >= want:
            t = want / d if d else 0
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            return out
        out.append(b)
        want -= d
    return out


def respawn_points(world):
    """Places on the roads the world bounds carry a lost car back to, each facing along its road."""
    pts = []
    for r in world.roads:
        for a, b in zip(r.points, r.points[1:]):
            n = max(1, int(math.dist(a, b) // 120))
            for k in range(n):
                t = (k + 0.5) / n
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                off = r.width / 4
                # The right-hand lane of the direction of travel.
                h = heading_of(a, b)
                rx, rz = math.cos(math.radians(h)), -math.sin(math.radians(h))
                pts.append(node("Respawn%d" % len(pts), pos=[x + rx * off, world.ground_height(x, z) + 1.0, z + rz * off],
                                rot=[0, h, 0]))
    return pts


def world_bounds(world):
    b = world.bounds
    kids = respawn_points(world)
    return node("WorldBounds", comps=[{"type": "WorldBounds", "center": [b.x, 0, b.z], "size": [b.sx, 400, b.sz],
                                       "lowestY": -12}], children=kids)


def ground(world):
    """The flat ground of the map, one large collider; the sea beyond the quay."""
    kids = []
    z = world.zones
    # Land from the off-road zone's edge to the quay, and past the airport.
    x0, x1 = z["offroad"].max[0], z["port"].max[0]
    zmin, zmax = -700.0, z["airport"].max[1] + 200
    kids.append(node("Land", pos=[(x0 + x1) / 2, -0.5, (zmin + zmax) / 2],
                     comps=[{"type": "BoxCollider", "size": [x1 - x0, 1, zmax - zmin], "friction": 0.8}]))
    kids.append(box_mesh("Grass", W + "Grass", [(x0 + x1) / 2, -0.01, (zmin + zmax) / 2], [x1 - x0, 0.02, zmax - zmin],
                         cast=False))
    # The land north and south of the off-road zone, up to the map's west edge.
    ox0 = z["offroad"].min[0] - 150
    kids.append(node("LandWest", pos=[(ox0 + x0) / 2, -0.5, (zmin + zmax) / 2], comps=[
        {"type": "BoxCollider", "size": [x0 - ox0, 1, zmax - zmin], "friction": 0.8}]))
    kids.append(box_mesh("GrassWest", W + "Grass", [(ox0 + x0) / 2, -0.02, (zmin + zmax) / 2], [x0 - ox0, 0.02, zmax - zmin],
                         cast=False))
    sea_x = x1
    kids.append(box_mesh("Sea", W + "Water", [sea_x + 600, world.water_level, -100], [1200, 0.1, 3000], cast=False))
    kids.append(box_mesh("QuayWall", W + "Concrete", [sea_x + 1, -2, z["port"].z], [2, 4, z["port"].sz], collide=False))
    return node("Ground", children=kids)


def cash_layouts(world):
    rng = random.Random(1414)
    streets = [r for r in world.roads if r.zone == "city"]
    for n in range(5):
        kids = []
        for k in range(24):
            r = streets[rng.randrange(len(streets))]
            a, b = r.points[0], r.points[-1]
            t = rng.uniform(0.05, 0.95)
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            kids.append(cash_pickup("Cash%d" % k, x, 1.2, z))
        cw.write_json("CashParents/%d.json" % n, node("CashParent%d" % n, children=kids))


def cash_pickup(name, x, y, z):
    return node(name, pos=[x, y, z], tag="cash", comps=[
        {"type": "BoxCollider", "size": [2.4, 2.4, 2.4], "isTrigger": True}], children=[
        node("Note", scale=[1.4, 0.7, 0.1], comps=[renderer("Box", W + "Cash", cast=False)])])


def event_markers(world):
    """Every challenge's marker, course and templates, at each level (tools/world/challenges.py)."""
    import challenges
    challenges.write_events(world)


def build_freeroam(world):
    rng = random.Random(2024)
    city = city_zone(world, rng)
    port = port_zone(world, rng)
    airport = airport_zone(world, rng)
    port["active"] = False
    airport["active"] = False
    conns = [connection(world, k) for k in
             ("cityAirportConnection", "cityOffroadConnection", "airportOffroadConnection", "portCityConnection")]
    objects = [ground(world), city, port, airport] + conns + [
        node("CityDetails"), node("DetailAreas"), node("AllGatesLocked", active=False),
        zone_triggers(world), world_bounds(world),
        node("TrafficManager"), node("TrafficCars"),
    ]
    gpm = {"cityParent": "@/City", "portParent": "@/Port", "airportParent": "@/Airport",
           "cityAirportConnection": "@/CityAirportConnection", "cityOffroadConnection": "@/CityOffroadConnection",
           "airportOffroadConnection": "@/AirportOffroadConnection", "portCityConnection": "@/PortCityConnection",
           "cityDetailsParent": "@/CityDetails", "detailAreasParent": "@/DetailAreas",
           "allGatesLockedParent": "@/AllGatesLocked", "trafficManager": "@/TrafficManager",
           "trafficCarsParent": "@/TrafficCars"}
    return objects, gpm


def write_freeroam_resources(world):
    offroad_template(world)
    cash_layouts(world)
    event_markers(world)
