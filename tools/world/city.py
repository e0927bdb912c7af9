"""The city map "Freeroam": its zones (city, port, airport, off-road), connections, zone triggers,
world bounds, start, cash layouts, challenge markers and the traffic's place."""
import math
import os
import random

import content as cw
from lib import paths
from scene import auto_headlights, box_collider, box_mesh, heading_of, node, renderer, trigger
from gltf import MeshBuilder

W = "World/"
GROUND_Y = 0.0


MESHES = {}  # resource path -> MeshBuilder, written by write_meshes()
FACADE_BAY = (32.0, 28.0)  # metres of facade the building atlas covers: 8 bays of 4 m, 8 floors of 3.5 m


def mesh_node(name, rel_path, builder, children=None, cast=True):
    """A node drawing one merged mesh; the file is written with the other meshes."""
    MESHES[rel_path] = builder
    c = {"type": "MeshRenderer", "mesh": rel_path}
    if not cast:
        c["castShadows"] = False
    return node(name, comps=[c], children=children)


def write_meshes():
    for rel, b in sorted(MESHES.items()):
        if not b.empty():
            b.write(cw.RESOURCES, rel)


def street_geometry(builder, roads, junctions, y=0.03):
    """Road strips between the junctions, marked lanes on each half, and plain squares where they
    cross."""
    for r in roads:
        hw = r.width / 2
        pts = r.points
        for a, b in zip(pts, pts[1:]):
            # Cut the segment at every junction on it.
            length = math.dist(a, b)
            dx, dz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            stops = sorted({0.0, length} | {round((j[0] - a[0]) * dx + (j[1] - a[1]) * dz, 3) for j in junctions
                                             if abs((j[0] - a[0]) * dz - (j[1] - a[1]) * dx) < 0.5
                                             and -0.5 <= (j[0] - a[0]) * dx + (j[1] - a[1]) * dz <= length + 0.5})
            for t0, t1 in zip(stops, stops[1:]):
                j0 = any(math.dist((a[0] + dx * t0, a[1] + dz * t0), j) < 1 for j in junctions)
                j1 = any(math.dist((a[0] + dx * t1, a[1] + dz * t1), j) < 1 for j in junctions)
                s0 = t0 + (hw if j0 else 0)
                s1 = t1 - (hw if j1 else 0)
                if s1 - s0 < 1:
                    continue
                p0 = (a[0] + dx * s0, a[1] + dz * s0)
                p1 = (a[0] + dx * s1, a[1] + dz * s1)
                nx, nz = dz, -dx
                for side in (-1, 1):
                    c0 = (p0[0] + nx * side * hw / 2, p0[1] + nz * side * hw / 2)
                    c1 = (p1[0] + nx * side * hw / 2, p1[1] + nz * side * hw / 2)
                    # u runs from the centre line (dashes) to the kerb (white edge).
                    if side > 0:
                        builder.strip(W + "Road", c0, c1, hw, y, 0.0, 1.0, 8.0)
                    else:
                        builder.strip(W + "Road", c0, c1, hw, y, 1.0, 0.0, 8.0)
    for j in junctions:
        builder.ground_quad(W + "Asphalt", j[0] - 8, j[1] - 8, j[0] + 8, j[1] + 8, y, 8.0)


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


def buildings_for_block(block, rng, builder, tall=1.0):
    """Buildings along a block's edges, leaving its middle as a yard: their walls and roofs go into
    the block's mesh; the colliders and the lit shop fronts are returned as objects."""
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

    def building(center, size):
        nonlocal idx
        builder.box({"side": W + "MainBuilding", "top": W + "Roof"}, center, size, uv_scale=FACADE_BAY)
        out.append(box_collider("Building%d" % idx, center, size))
        idx += 1

    for side in range(4):
        if side in (0, 1):  # south and north rows
            zc = z0 + depth / 2 if side == 0 else z1 - depth / 2
            x = x0
            while x < x1 - 12:
                wdt = min(rng.uniform(20, 36), x1 - x)
                h = rng.choice([14, 17.5, 21, 28, 35, 49, 63]) * tall
                building([x + wdt / 2, h / 2, zc], [wdt - 1.5, h, depth])
                if h >= 28 and rng.random() < 0.5:
                    # A lit shop front along the street, on at night.
                    face = zc - depth / 2 - 0.15 if side == 0 else zc + depth / 2 + 0.15
                    out.append(box_mesh("ShopWindows%d" % idx, W + "WindowGlow", [x + wdt / 2, 2.2, face],
                                        [wdt - 4, 2.4, 0.1], cast=False, tag="no"))
                x += wdt
        else:  # west and east columns, between the rows
            xc = x0 + depth / 2 if side == 2 else x1 - depth / 2
            z = z0 + depth
            while z < z1 - depth - 10:
                d = min(rng.uniform(20, 34), z1 - depth - z)
                h = rng.choice([14, 17.5, 24.5, 31.5]) * tall
                building([xc, h / 2, z + d / 2], [depth, h, d - 1.5])
                z += d
    return out


PROPS = "World/Freeroam/Props/"


def prop(name, build, cast=True):
    """A MeshRenderer of a small prop mesh drawn by the hundred (poles, trees): written once,
    with far fewer triangles than the engine's round primitives."""
    rel = PROPS + name
    if rel not in MESHES:
        MESHES[rel] = MeshBuilder()
        build(MESHES[rel])
    c = {"type": "MeshRenderer", "mesh": rel}
    if not cast:
        c["castShadows"] = False
    return c


def pole_mesh():
    return prop("Pole", lambda b: b.cylinder(W + "Steel", 8))


def trunk_mesh():
    return prop("Trunk", lambda b: b.cylinder(W + "Trunk", 7, top_cap=False))


def crown_mesh():
    return prop("Crown", lambda b: b.sphere(W + "Tree", 6, 10))


def street_lights(roads, spacing=40.0):
    """Lamps on both sides of every street; their glow (tagged "no") is lit only at night."""
    out = []
    for r in roads:
        for a, b in zip(r.points, r.points[1:]):
            length = math.dist(a, b)
            h = heading_of(a, b)
            dx, dz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            nx, nz = dz, -dx
            n = int(length // spacing)
            for k in range(n + 1):
                t = k * spacing + spacing / 2
                if t > length:
                    break
                for side in (-1, 1):
                    x = a[0] + dx * t + nx * side * (r.width / 2 + 2.2)
                    z = a[1] + dz * t + nz * side * (r.width / 2 + 2.2)
                    arm = -side * 1.4
                    out.append(node("Lamp%d" % len(out), pos=[x, 0, z], rot=[0, h, 0], children=[
                        node("Pole", pos=[0, 3.5, 0], scale=[0.22, 7, 0.22], comps=[pole_mesh()]),
                        node("Arm", pos=[arm * 0.5 * (1 if side < 0 else 1), 6.9, 0], scale=[1.6, 0.15, 0.2],
                             comps=[renderer("Box", W + "Steel", cast=False)]),
                        node("Glow", tag="no", pos=[arm, 6.75, 0], scale=[0.7, 0.25, 0.45],
                             comps=[renderer("Box", W + "LampGlow", cast=False)], children=[
                                 # Set towards the road (against the glow's scale) so the pool
                                 # falls on the lanes rather than the pavement.
                                 node("Pool", pos=[-side * 2.1, 0, 0], rot=[90, 0, 0], comps=[{
                                     "type": "Projector", "material": W + "LampPool", "orthographic": True,
                                     "orthographicSize": 10, "nearClip": 0.1, "farClip": 8}])]),
                    ]))
    return out


def ramp(r, ground=0.0):
    """A wedge to jump from, its collider the wedge itself, with stripes on the slope's sides; on a
    two-way street a second slope down its back, so the car coming the other way flies it too."""
    slopes = [("", 0.0, 0.0)] + ([("Back", r.length, 180.0)] if r.both_ways else [])
    kids = []
    for name, dz, turn in slopes:
        kids.append(node("Wedge" + name, pos=[0, r.height / 2, dz], rot=[0, turn, 0], scale=[r.width, r.height, r.length],
                         comps=[renderer("Wedge", W + "Concrete"), {"type": "MeshCollider"}]))
        for side, sx in (("L", -1), ("R", 1)):
            kids.append(node("Stripe" + side + name, pos=[sx * (r.width / 2 + 0.2), r.height / 2, dz], rot=[0, turn, 0],
                             scale=[0.4, r.height + 0.02, r.length],
                             comps=[renderer("Wedge", W + "RampStripe", cast=False)]))
    return node(r.name, pos=[r.x, ground, r.z], rot=[0, r.heading, 0], children=kids)


def ramp_base(world, r):
    """The height a ramp stands at: the lowest ground under its toes, so that no toe stands
    above the ground it is driven onto (on the hills the rest sinks into the slope)."""
    h = math.radians(r.heading)
    fx, fz = math.sin(h), math.cos(h)
    ends = [-r.length / 2, r.length / 2] + ([r.length * 1.5] if r.both_ways else [])
    return min(world.ground_height(r.x + fx * d, r.z + fz * d) for d in ends)


def ramps_in(world, zone):
    return [ramp(r, ramp_base(world, r)) for r in world.ramps if world.zone_at(r.x, r.z) == zone]


def shop(name, x, z, colour, caption_material):
    """A showroom on its own plot: a glass-fronted hall, a sign, a forecourt and the trigger the
    market opens from."""
    return node(name + "Location", pos=[x, 0, z], children=[
        box_mesh("Forecourt", W + "Concrete", [0, 0.05, -20], [110, 0.06, 50], cast=False),
        box_mesh("Hall", W + colour, [0, 6, 25], [80, 12, 40], collide=True),
        box_mesh("Front", W + "WindowGlow", [0, 4, 4.8], [70, 6, 0.3], cast=False),
        box_mesh("Sign", W + caption_material, [0, 14.5, 6], [40, 5, 1], collide=False),
        box_mesh("Roof", W + "Roof", [0, 12.3, 25], [82, 0.6, 42], cast=False),
        node(name, tag="ShopTrigger", pos=[0, 2, -18],
             comps=[{"type": "BoxCollider", "size": [30, 4, 16], "isTrigger": True}]),
    ])


def trees_along(roads, rng, spacing=30.0):
    out = []
    for r in roads:
        for a, b in zip(r.points, r.points[1:]):
            length = math.dist(a, b)
            dx, dz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            nx, nz = dz, -dx
            t = spacing / 2 + 25
            while t < length - 25:
                for side in (-1, 1):
                    x = a[0] + dx * t + nx * side * (r.width / 2 + 4.2)
                    z = a[1] + dz * t + nz * side * (r.width / 2 + 4.2)
                    s = rng.uniform(0.85, 1.2)
                    out.append(node("Tree%d" % len(out), pos=[x, 0, z], children=[
                        node("Trunk", pos=[0, 1.5 * s, 0], scale=[0.35, 3 * s, 0.35], comps=[trunk_mesh()]),
                        node("Crown", pos=[0, 4.2 * s, 0], scale=[3.2 * s, 3.4 * s, 3.2 * s], comps=[crown_mesh()]),
                    ]))
                t += spacing
    return out


def city_zone(world, rng):
    import maps
    kids = []
    roads = [r for r in world.roads if r.zone == "city"]
    junctions = [(x, z) for x in maps.NODES for z in maps.NODES]
    streets = MeshBuilder()
    street_geometry(streets, roads, junctions)
    kids.append(mesh_node("Streets", W + "Freeroam/Streets", streets, cast=False))
    kids.append(node("StreetLights", children=street_lights(roads)))
    blocks = []
    for b in world.blocks:
        mesh = MeshBuilder()
        plot = [s for s in world.squares if s.contains(b.x, b.z)]
        is_open = plot or any(b.contains(x, z) for x, z in world.landmarks.values())
        mesh.ground_quad(W + ("Concrete" if plot else "Sidewalk"), b.min[0], b.min[1], b.max[0], b.max[1], 0.05, 6.0)
        items = [] if is_open else buildings_for_block(b, rng, mesh)
        blocks.append(mesh_node(b.name, W + "Freeroam/Blocks/" + b.name, mesh, children=items))
    kids.append(node("Blocks", children=blocks))
    kids.append(node("Ramps", children=ramps_in(world, "city")))
    cx, cz = world.landmarks["CarShop"]
    tx, tz = world.landmarks["TuningShop"]
    kids.append(shop("CarShop", cx, cz, "ShopBlue", "ShopOrange"))
    kids.append(shop("TuningShop", tx, tz, "ShopOrange", "ShopBlue"))
    rx, rz = world.landmarks["RaceEntrance"]
    plaza = [box_mesh("RacePlaza", W + "Concrete", [rx, 0.04, rz], [120, 0.05, 120], cast=False)]
    if os.path.exists(paths.written_or_committed(os.path.join("Misc", "RaceEntrance.json"))):
        plaza.append(node("RaceEntrance", template="Misc/RaceEntrance", pos=[rx, 0, rz]))
    kids.append(node("RaceSquare", children=plaza))
    return node("City", children=kids)


def port_zone(world, rng):
    z = world.zones["port"]
    yard = MeshBuilder()
    yard.ground_quad(W + "Concrete", z.min[0], z.min[1], z.max[0], z.max[1], 0.02, 8.0)
    street_geometry(yard, world.roads_in("port"), [], y=0.04)
    kids = [mesh_node("Yard", W + "Freeroam/PortYard", yard, cast=False)]
    kids += ramps_in(world, "port")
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
    # Stacks along both sides of the quay road, warehouses on the yard's west side, bollards on
    # the edge and a ship moored beyond it.
    for k in range(14):
        x = 700 + k * 30
        for zz, stack in ((-100, 1 + k % 3), (-50, 1 + (k + 1) % 2)):
            # The yard's gate to the ship and the spine's crossing stay open.
            if 890 < x < 960 or abs(x - 760) < 16:
                continue
            for s_ in range(stack):
                kids.append(box_mesh("QuayBox%d_%d_%d" % (k, zz, s_), W + colours[(k + s_ + (zz > -75)) % 4],
                                     [x, 1.3 + s_ * 2.6, zz], [12.2, 2.6, 2.5], heading=90 if zz > -75 else 0, collide=True))
    for k in range(3):
        kids.append(box_mesh("Warehouse%d" % k, W + "HangarGrey", [690, 8, -350 + k * 90], [60, 16, 70], collide=True))
        kids.append(box_mesh("WarehouseRoof%d" % k, W + "Roof", [690, 16.3, -350 + k * 90], [62, 0.6, 72], cast=False))
    for k in range(20):
        kids.append(box_mesh("Bollard%d" % k, W + "Steel", [1147, 0.5, -430 + k * 30], [0.6, 1.0, 0.6], collide=True))
    kids.append(node("Ship", children=[
        box_mesh("Hull", W + "ContainerRed", [1185, 1.5, -200], [26, 9, 150], collide=False),
        box_mesh("Deck", W + "Concrete", [1185, 6.1, -200], [24, 0.4, 146], cast=False),
        box_mesh("Bridge", W + "Plaster", [1185, 11, -260], [20, 10, 14]),
        box_mesh("BridgeWindows", W + "WindowGlow", [1185, 14, -252.9], [18, 1.6, 0.2], cast=False, tag="no"),
        box_mesh("Load0", W + "ContainerBlue", [1185, 8, -200], [20, 3.5, 12]),
        box_mesh("Load1", W + "ContainerGreen", [1185, 8, -180], [20, 3.5, 12]),
        box_mesh("Load2", W + "ContainerYellow", [1185, 11.5, -190], [20, 3.5, 12])]))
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
    field = MeshBuilder()
    field.ground_quad(W + "Grass", z.min[0], z.min[1], z.max[0], z.max[1], 0.01, 12.0)
    field.ground_quad(W + "Asphalt", -600, 927, 600, 973, 0.03, 10.0)
    field.ground_quad(W + "Asphalt", -500, 819, 500, 841, 0.03, 10.0)
    for i in range(24):
        x = -575 + i * 50
        field.ground_quad(W + "RunwayMark", x - 12, 949.4, x + 12, 950.6, 0.05, 24.0)
    for x in (-590, 560):
        for k in range(8):
            field.ground_quad(W + "RunwayMark", x, 931 + k * 5, x + 30, 933 + k * 5, 0.05, 30.0)
    street_geometry(field, world.roads_in("airport"), [], y=0.04)
    kids = [mesh_node("Field", W + "Freeroam/AirportField", field, cast=False)]
    kids += ramps_in(world, "airport")
    for h in range(4):
        kids.append(box_mesh("Hangar%d" % h, W + "HangarGrey", [290 + h * 95, 9, 745], [70, 18, 50], collide=True))
    # The terminal faces the apron; a parked airliner stands east of it.
    kids.append(box_mesh("Terminal", W + "MainBuilding", [-20, 8, 705], [150, 16, 30], collide=True))
    kids.append(box_mesh("TerminalRoof", W + "Roof", [-20, 16.4, 705], [154, 0.8, 34], cast=False))
    kids.append(box_mesh("TerminalGlass", W + "WindowGlow", [-20, 4, 689.8], [140, 4, 0.2], cast=False, tag="no"))
    kids.append(node("Airliner", pos=[125, 0, 810], rot=[0, -30, 0], children=[
        box_mesh("Fuselage", W + "Plaster", [0, 4.5, 0], [5, 5, 44], collide=True),
        box_mesh("Wings", W + "HangarGrey", [0, 3.6, 2], [40, 0.6, 8], collide=True),
        box_mesh("Tail", W + "ShopBlue", [0, 9, -19], [0.6, 8, 6]),
        box_mesh("Stabiliser", W + "HangarGrey", [0, 6, -19], [14, 0.4, 4]),
        box_mesh("EngineL", W + "Steel", [-8, 2.4, 4], [2.4, 2.4, 5]),
        box_mesh("EngineR", W + "Steel", [8, 2.4, 4], [2.4, 2.4, 5])]))
    for k in range(30):
        x = -590 + k * 41
        for zz in (925, 975):
            kids.append(box_mesh("RunwayLight%d_%d" % (k, zz), W + "LampGlow", [x, 0.2, zz], [0.5, 0.3, 0.5], cast=False, tag="no"))
    kids.append(box_mesh("Tower", W + "Concrete", [-520, 20, 720], [10, 40, 10], collide=True))
    kids.append(box_mesh("TowerCab", W + "WindowGlow", [-520, 41, 720], [14, 5, 14], cast=False))
    return node("Airport", children=kids)


def connection(world, key):
    roads = [r for r in world.roads if r.zone == key]
    name = key[0].upper() + key[1:]
    b = MeshBuilder()
    street_geometry(b, roads, [], y=0.035)
    return mesh_node(name, W + "Freeroam/" + name, b, cast=False)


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
                              "size": [z.sx, top, z.sz], "buildMesh": True, "friction": 0.8}])]
        + [dict(r, position=[r["position"][0] - z.x, r["position"][1], r["position"][2] - z.z]) for r in ramps_in(world, "offroad")]
        + offroad_rocks(world)
        + [dict(rd, position=[rd["position"][0] - z.x, world.ground_height(rd["position"][0], rd["position"][2]) + 0.05,
                              rd["position"][2] - z.z]) for rd in offroad_tracks(world)])
    cw.write_json("Misc/OffroadParent.json", root)


def offroad_rocks(world):
    """Boulders and scrub over the hills, placed on the ground, in the hills' own frame."""
    rng = random.Random(909)
    z = world.zones["offroad"]
    out = []
    for k in range(70):
        x = rng.uniform(z.min[0] + 30, z.max[0] - 30)
        zz = rng.uniform(z.min[1] + 30, z.max[1] - 30)
        y = world.ground_height(x, zz)
        if rng.random() < 0.5:
            s = rng.uniform(1.2, 4.0)
            out.append(box_mesh("Rock%d" % k, W + "Rock", [x - z.x, y + s * 0.35, zz - z.z], [s * 1.3, s, s * 1.1],
                                heading=rng.uniform(0, 90), collide=True))
        else:
            s = rng.uniform(0.8, 1.6)
            out.append(node("Bush%d" % k, pos=[x - z.x, y + s * 0.5, zz - z.z], scale=[s * 2, s, s * 2],
                            comps=[renderer("Sphere", W + "Tree")]))
    return out


def offroad_tracks(world):
    """Dirt tracks over the hills: markers of the way, not roads (no collider; the hills carry the car)."""
    out = []
    for r in world.roads_in("offroad"):
        for i, (a, b) in enumerate(zip(r.points, r.points[1:])):
            out.append(road_piece("%s_%d" % (r.name, i), a, b, r.width, material=W + "Sand", y=0))
    return out


def detail_areas(world, rng):
    """Areas whose small props show only while the car is inside (the first child of each)."""
    areas = []
    for sq in world.squares:
        if world.zone_at(sq.x, sq.z) != "city":
            continue
        props = []
        for k in range(10):
            a = k / 10 * math.tau
            props.append(box_mesh("Planter%d" % k, W + "Barrier", [sq.x + math.cos(a) * sq.sx * 0.42, 0.5,
                                                                  sq.z + math.sin(a) * sq.sz * 0.42], [2, 1, 2], collide=True))
        for k in range(16):
            props.append(node("Cone%d" % k, pos=[sq.x + rng.uniform(-40, 40), 0.4, sq.z + rng.uniform(-40, 40)],
                              scale=[0.5, 0.8, 0.5], comps=[renderer("Cylinder", W + "RampStripe")]))
        areas.append(node(sq.name + "Area", pos=[0, 0, 0], tag="detailArea", children=[node("Details", children=props)]))
        areas[-1]["components"] = [{"type": "BoxCollider", "size": [sq.sx + 40, 30, sq.sz + 40], "center": [sq.x, 10, sq.z],
                                    "isTrigger": True}]
    return areas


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


def on_a_ramp(world, x, z, margin=6.0):
    """Whether (x, z) is on a ramp's footprint (both slopes), with a margin: no car is put there."""
    for r in world.ramps:
        h = math.radians(r.heading)
        fx, fz = math.sin(h), math.cos(h)
        along = (x - r.x) * fx + (z - r.z) * fz
        across = (x - r.x) * fz - (z - r.z) * fx
        far = r.length * 1.5 if r.both_ways else r.length / 2
        if -r.length / 2 - margin <= along <= far + margin and abs(across) <= r.width / 2 + margin:
            return True
    return False


def respawn_points(world):
    """Places on the roads the world bounds carry a lost car back to: on the right-hand lane of
    each direction, facing along it."""
    pts = []
    for r in world.roads:
        for a, b in zip(r.points, r.points[1:]):
            n = max(1, int(math.dist(a, b) // 120))
            for k in range(n):
                t = (k + 0.5) / n
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                off = r.width / 4
                for h in (heading_of(a, b), heading_of(b, a)):
                    rx, rz = math.cos(math.radians(h)), -math.sin(math.radians(h))
                    px, pz = x + rx * off, z + rz * off
                    if on_a_ramp(world, px, pz):
                        continue
                    pts.append(node("Respawn%d" % len(pts), pos=[px, world.ground_height(px, pz) + 1.0, pz],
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
    grass = MeshBuilder()
    grass.ground_quad(W + "Grass", x0, zmin, x1, zmax, -0.01, 12.0)
    # The land north and south of the off-road zone, up to the map's west edge.
    ox0 = z["offroad"].min[0] - 150
    kids.append(node("LandWest", pos=[(ox0 + x0) / 2, -0.5, (zmin + zmax) / 2], comps=[
        {"type": "BoxCollider", "size": [x0 - ox0, 1, zmax - zmin], "friction": 0.8}]))
    grass.ground_quad(W + "Grass", ox0, zmin, x0, zmax, -0.02, 12.0)
    kids.append(mesh_node("Grass", W + "Freeroam/Grass", grass, cast=False))
    sea_x = x1
    kids.append(box_mesh("Sea", W + "Water", [sea_x + 600, world.water_level, -100], [1200, 0.1, 3000], cast=False))
    kids.append(box_mesh("QuayWall", W + "Concrete", [sea_x + 1, -2, z["port"].z], [2, 4, z["port"].sz], collide=False))
    return node("Ground", children=kids)


def cash_layouts(world, folder="CashParents/", count=24):
    """Five layouts of cash pickups over the world's roads; the drive takes one at random."""
    # The pickups plug-in lays the layouts out when it is there (content_pickups.cash_layout).
    try:
        import content_pickups
        plugin = getattr(content_pickups, "cash_layout", None)
    except ImportError:
        plugin = None
    rng = random.Random(1414 + len(folder))
    streets = [r for r in world.roads if r.zone in ("city", "canyon", "coast")]
    for n in range(5):
        kids = []
        if plugin:
            for k, (x, y, z) in enumerate(plugin(world, n)):
                kids.append(cash_pickup("Cash%d" % k, x, y, z))
            cw.write_json(folder + "%d.json" % n, node("CashParent%d" % n, children=kids))
            continue
        for k in range(count):
            r = streets[rng.randrange(len(streets))]
            i = rng.randrange(len(r.points) - 1)
            a, b = r.points[i], r.points[i + 1]
            t = rng.uniform(0.05, 0.95)
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            kids.append(cash_pickup("Cash%d" % k, x, world.ground_height(x, z) + 1.2, z))
        cw.write_json(folder + "%d.json" % n, node("CashParent%d" % n, children=kids))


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
        node("CityDetails", children=trees_along([r for r in world.roads if r.zone == "city" and r.name.startswith("Avenue")
                                                  and r.points[0][0] in (-75.0, 75.0)], rng)),
        node("DetailAreas", children=detail_areas(world, rng)), node("AllGatesLocked", active=False),
        zone_triggers(world), world_bounds(world),
        traffic_manager(), node("TrafficCars"), auto_headlights(),
    ]
    gpm = {"cityParent": "@/City", "portParent": "@/Port", "airportParent": "@/Airport",
           "cityAirportConnection": "@/CityAirportConnection", "cityOffroadConnection": "@/CityOffroadConnection",
           "airportOffroadConnection": "@/AirportOffroadConnection", "portCityConnection": "@/PortCityConnection",
           "cityDetailsParent": "@/CityDetails", "detailAreasParent": "@/DetailAreas",
           "detailAreas": ["@/DetailAreas/%sArea" % sq.name for sq in world.squares if world.zone_at(sq.x, sq.z) == "city"],
           "allGatesLockedParent": "@/AllGatesLocked", "trafficManager": "@/TrafficManager",
           "trafficCarsParent": "@/TrafficCars", "dayLengthMinutes": 30}
    return objects, gpm


def traffic_manager():
    cars = sorted((f[:-5] for f in os.listdir(paths.written_or_committed("Traffic")) if f.endswith(".json")),
                  key=lambda n: int(n[3:]) if n[3:].isdigit() else 0)
    return node("TrafficManager", comps=[{"type": "TrafficManager", "lanes": W + "Freeroam/Lanes",
                                          "carsParent": "@/TrafficCars", "carTemplates": ["Traffic/" + c for c in cars],
                                          "maxCars": 28, "spawnRadius": 160, "despawnRadius": 220}])


def write_freeroam_resources(world):
    write_meshes()
    import lanes
    import maps
    lanes.write(W + "Freeroam/Lanes", lanes.city_lanes(maps.NODES))
    offroad_template(world)
    cash_layouts(world)
    event_markers(world)
