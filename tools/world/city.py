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


FLOOR = 3.5
SHOP_BAND = 4.5  # metres of ground floor the shop fronts cover
BUILDING = W + "MainBuilding"


def district_of(x, z):
    """Downtown in the middle of the grid, the old town round it."""
    return "downtown" if max(abs(x), abs(z)) < 160 else "oldtown"


def walls(builder, center, size, region, shops=False, bottom=0.0):
    """A box's walls in one facade of the building atlas, over a band of shop fronts when asked."""
    import textures
    _, _, _, _, tw, th = textures.ATLAS[region]
    lo = bottom
    if shops:
        _, _, _, _, sw, sh = textures.ATLAS["shops"]
        builder.facade(BUILDING, center, size, textures.atlas_uv("shops"), (sw, sh), bottom=0.0, top=SHOP_BAND)
        lo = max(lo, SHOP_BAND)
    builder.facade(BUILDING, center, size, textures.atlas_uv(region), (tw, th), bottom=lo)


def solid(b, colour, center, size, heading=0.0):
    """A box of one colour of the furniture palette: all of them one material, one draw."""
    import textures
    b.solid_box(W + "Furniture", center, size, heading, textures.palette_uv(colour))


FURNITURE = W + "Furniture"


def recoloured(b, colour, make):
    """Runs make(material) with the furniture material and paints what it added in one colour."""
    import textures
    part = b._part(FURNITURE)
    first = len(part[2])
    make(FURNITURE)
    uv = textures.palette_uv(colour)
    for i in range(first, len(part[2])):
        part[2][i] = uv


def roof_top(b, center, size):
    recoloured(b, "slate", lambda m: b.box({"top": m}, center, size))


def flat_roof(builder, rng, center, w, d, top, boxes=True):
    """A flat roof with a parapet round its edge and plant boxes on it."""
    x, z = center
    roof_top(builder, [x, top - 0.05, z], [w, 0.1, d])
    # The parapet is the walls carried a metre past the roof: seen from the street, its outside
    # is all there is to draw.
    parapet = MeshBuilder()
    solid(parapet, "parapet", [x, top + 0.5, z], [w + 0.3, 1.0, d + 0.3])
    pos, nor, uv, idx = parapet.parts[W + "Furniture"]
    keep = [k for k in range(0, len(pos), 4) if abs(nor[k][1]) < 0.5]  # the four walls, not the lid
    for k in keep:
        builder.quad(W + "Furniture", *pos[k:k + 4], uv[k:k + 4], nor[k])
    if boxes:
        for _ in range(rng.randint(1, 2)):
            bw, bd, bh = rng.uniform(2.5, 6), rng.uniform(2.5, 5), rng.uniform(1.5, 3)
            bx = x + rng.uniform(-w / 2 + bw / 2 + 1, w / 2 - bw / 2 - 1) if w > bw + 2 else x
            bz = z + rng.uniform(-d / 2 + bd / 2 + 1, d / 2 - bd / 2 - 1) if d > bd + 2 else z
            solid(builder, "plant", [bx, top + bh / 2, bz], [bw, bh, bd])


def tower(builder, out, rng, name, x, z, w, d, h, region, shops):
    """A building that steps back as it rises: each tier narrower than the one below."""
    tiers = [(w, d, h)]
    if h >= 35 and min(w, d) > 18:
        base = round(h * rng.uniform(0.35, 0.5) / FLOOR) * FLOOR
        step = rng.uniform(3.0, 5.0)
        tiers = [(w, d, base), (w - 2 * step, d - 2 * step, h)]
        if h >= 56 and min(w, d) - 4 * step > 10 and rng.random() < 0.6:
            mid = round((base + h) / 2 / FLOOR) * FLOOR
            tiers = [(w, d, base), (w - 2 * step, d - 2 * step, mid), (w - 4 * step, d - 4 * step, h)]
    y = 0.0
    for k, (tw, td, top) in enumerate(tiers):
        walls(builder, [x, (y + top) / 2, z], [tw, top - y, td], region, shops=shops and k == 0, bottom=0.0)
        last = k == len(tiers) - 1
        if last:
            flat_roof(builder, rng, (x, z), tw, td, top)
        else:
            roof_top(builder, [x, top - 0.05, z], [tw, 0.1, td])
        out.append(box_collider("%s_%d" % (name, k), [x, (y + top) / 2, z], [tw, top - y, td]))
        y = top


def house(builder, out, rng, name, x, z, w, d, h, region, shops, ridge_along_x):
    """A low building of the old town under a pitched roof."""
    walls(builder, [x, h / 2, z], [w, h, d], region, shops=shops)
    span = d if ridge_along_x else w
    roof = "tiles" if rng.random() < 0.7 else "slate"
    size = [span, min(5.0, span * 0.3), w if ridge_along_x else d]
    turn = 90 if ridge_along_x else 0
    # The roof's slopes and its gable ends in two colours of the palette: two passes, one each.
    recoloured(builder, roof, lambda m: builder.gable(m, W + "Unused", [x, h, z], size, heading=turn))
    recoloured(builder, "plaster", lambda m: builder.gable(W + "Unused", m, [x, h, z], size, heading=turn))
    builder.parts.pop(W + "Unused", None)
    out.append(box_collider(name, [x, h / 2, z], [w, h, d]))


def buildings_for_block(block, rng, builder, tall=1.0):
    """Buildings along a block's edges, leaving its middle as a yard: their walls and roofs go into
    the block's mesh, the colliders are returned as objects. Downtown builds glass towers that step
    back; the old town brick and plaster houses of a few floors, the lowest under pitched roofs;
    most have shops on the ground floor."""
    out = []
    margin = 6.0
    x0, z0 = block.min
    x1, z1 = block.max
    x0 += margin
    z0 += margin
    x1 -= margin
    z1 -= margin
    downtown = district_of(block.x, block.z) == "downtown"
    depth = 22.0 if downtown else 16.0
    idx = 0

    def building(cx, cz, w, d, along_x):
        nonlocal idx
        name = "Building%d" % idx
        idx += 1
        if downtown:
            h = rng.choice([21, 28, 35, 49, 63, 77, 91]) * tall
            region = "glass" if rng.random() < 0.75 else "plaster"
            tower(builder, out, rng, name, cx, cz, w, d, h, region, shops=rng.random() < 0.8)
            return
        floors = rng.choice([2, 3, 3, 4, 5, 6])
        h = floors * FLOOR + 1.0
        region = "brick" if rng.random() < 0.55 else "plaster"
        shops = rng.random() < 0.6
        if floors <= 3:
            house(builder, out, rng, name, cx, cz, w, d, h, region, shops, along_x)
        else:
            walls(builder, [cx, h / 2, cz], [w, h, d], region, shops=shops)
            flat_roof(builder, rng, (cx, cz), w, d, h, boxes=False)
            out.append(box_collider(name, [cx, h / 2, cz], [w, h, d]))

    lo_w, hi_w = (20, 36) if downtown else (16, 28)
    for side in range(4):
        if side in (0, 1):  # south and north rows
            zc = z0 + depth / 2 if side == 0 else z1 - depth / 2
            x = x0
            # The old town's rows open in the middle: a gateway into the yard.
            gate = (block.x - 5, block.x + 5) if not downtown and x1 - x0 > 80 else None
            while x < x1 - 10:
                wdt = min(rng.uniform(lo_w, hi_w), x1 - x)
                if gate and x < gate[1] and x + wdt > gate[0]:
                    if gate[0] - x > 8:
                        building((x + gate[0]) / 2, zc, gate[0] - x - 1.5, depth, True)
                    x = gate[1]
                    gate = None
                    continue
                building(x + wdt / 2, zc, wdt - 1.5, depth, True)
                x += wdt
        else:  # west and east columns, between the rows
            xc = x0 + depth / 2 if side == 2 else x1 - depth / 2
            z = z0 + depth
            while z < z1 - depth - 8:
                d = min(rng.uniform(lo_w, hi_w), z1 - depth - z)
                building(xc, z + d / 2, depth, d - 1.5, False)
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
    crossings(streets, maps.NODES)
    kids.append(mesh_node("Streets", W + "Freeroam/Streets", streets, cast=False))
    kids.append(node("StreetLights", children=street_lights(roads)))
    kids.append(node("TrafficLights", children=traffic_lights()))
    blocks = []
    for b in world.blocks:
        mesh = MeshBuilder()
        plot = [s for s in world.squares if s.contains(b.x, b.z)]
        is_open = plot or any(b.contains(x, z) for x, z in world.landmarks.values())
        mesh.ground_quad(W + ("Concrete" if plot else "Sidewalk"), b.min[0], b.min[1], b.max[0], b.max[1], 0.05, 6.0)
        items = []
        landmark = LANDMARK_BLOCKS.get((b.x, b.z))
        if not is_open:
            if landmark in ("station", "arena"):
                {"station": station, "arena": arena}[landmark](mesh, items, b.x, b.z)
            else:
                items = buildings_for_block(b, rng, mesh)
                if landmark == "tower":
                    landmark_tower(mesh, items, b.x, b.z)
                elif landmark == "tv":
                    tv_tower(items, b.x, b.z)
        if not plot:
            pavement_props(mesh, b, rng)
        blocks.append(mesh_node(b.name, W + "Freeroam/Blocks/" + b.name, mesh, children=items))
    kids.append(node("Blocks", children=blocks))
    kids.append(district_signs(world))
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
    sheds = MeshBuilder()
    for k in range(3):
        walls(sheds, [690, 8, -350 + k * 90], [60, 16, 70], "shed")
        sheds.gable(W + "HangarGrey", W + "HangarGrey", [690, 16, -350 + k * 90], [60, 4.0, 70])
        kids.append(box_collider("Warehouse%d" % k, [690, 8, -350 + k * 90], [60, 16, 70]))
    kids.append(mesh_node("Sheds", W + "Freeroam/PortSheds", sheds))
    kids.append(node("StreetLights", children=zone_lights(world.roads_in("port") + [r for r in world.roads if r.zone == "portCityConnection"])))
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
    halls = MeshBuilder()
    for h in range(4):
        walls(halls, [290 + h * 95, 9, 745], [70, 18, 50], "shed")
        halls.gable(W + "HangarGrey", W + "HangarGrey", [290 + h * 95, 18, 745], [50, 5.0, 70], heading=90)
        kids.append(box_collider("Hangar%d" % h, [290 + h * 95, 9, 745], [70, 18, 50]))
    # The terminal faces the apron; a parked airliner stands east of it.
    walls(halls, [-20, 8, 705], [150, 16, 30], "glass", shops=True)
    kids.append(box_collider("Terminal", [-20, 8, 705], [150, 16, 30]))
    kids.append(box_mesh("TerminalRoof", W + "Roof", [-20, 16.4, 705], [154, 0.8, 34], cast=False))
    kids.append(mesh_node("Halls", W + "Freeroam/AirportHalls", halls))
    kids.append(node("StreetLights", children=zone_lights(world.roads_in("airport") + [r for r in world.roads if r.zone == "cityAirportConnection"])))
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
    kids.append(box_mesh("TowerCabRoof", W + "Roof", [-520, 43.8, 720], [16, 0.6, 16], cast=False))
    kids.append(node("TowerRadar", pos=[-520, 46, 720], rot=[0, 30, 0], scale=[7, 1.2, 0.6],
                     comps=[renderer("Box", W + "TowerWhite")]))
    kids.append(node("TowerMast", pos=[-520, 50, 720], scale=[0.5, 12, 0.5], comps=[renderer("Cylinder", W + "TowerRed")]))
    kids.append(box_mesh("TowerBeacon", W + "SignalRed", [-520, 56.5, 720], [1, 1, 1], cast=False, tag="no"))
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
    # Made after the scene's start: its lamps follow the hour by themselves.
    root = node("OffroadParent", pos=[z.x, 0, z.z], comps=[{"type": "NightLamps"}], children=[
        node("Hills", comps=[{"type": "MeshRenderer", "materials": [W + "Sand"]},
                             {"type": "HeightFieldCollider", "heights": heights, "columns": cols, "rows": rows,
                              "size": [z.sx, top, z.sz], "buildMesh": True, "friction": 0.8}])]
        + [dict(r, position=[r["position"][0] - z.x, r["position"][1], r["position"][2] - z.z]) for r in ramps_in(world, "offroad")]
        + offroad_rocks(world) + offroad_landmarks(world)
        + zone_lights(world.roads_in("offroad"), world.ground_height, 60.0, (z.x, z.z))
        + [dict(rd, position=[rd["position"][0] - z.x, world.ground_height(rd["position"][0], rd["position"][2]) + 0.05,
                              rd["position"][2] - z.z]) for rd in offroad_tracks(world)])
    cw.write_json("Misc/OffroadParent.json", root)


def offroad_landmarks(world):
    """A radio mast on the highest ground and a villa looking over the valley, in the hills' frame."""
    z = world.zones["offroad"]
    best = max(((world.ground_height(x, zz), x, zz) for x in range(int(z.min[0]) + 60, int(z.max[0]) - 60, 20)
                for zz in range(int(z.min[1]) + 60, int(z.max[1]) - 60, 20)
                if min(math.dist((x, zz), p) for r in world.roads_in("offroad") for p in r.points) > 60
                and not on_a_ramp(world, x, zz, 60)))
    y, mx, mz = best
    out = [node("RadioMast", pos=[mx - z.x, y, mz - z.z], children=[
        node("Foot", pos=[0, 1.5, 0], scale=[6, 3, 6], comps=[renderer("Box", W + "Concrete"), {"type": "BoxCollider"}])]
        + [node("Section%d" % k, pos=[0, 3 + 8 * k + 4, 0], scale=[1.6 - 0.12 * k, 8, 1.6 - 0.12 * k],
                comps=[renderer("Cylinder", W + ("TowerRed" if k % 2 == 0 else "TowerWhite"))]) for k in range(8)]
        + [node("Beacon", tag="no", pos=[0, 68, 0], scale=[1.2, 1.2, 1.2], comps=[renderer("Sphere", W + "SignalRed", cast=False)])])]
    # The villa on a shoulder of the ridge road, off the track.
    vx, vz = -1095.0, 300.0
    vy = min(world.ground_height(vx + dx, vz + dz) for dx in (-10, 10) for dz in (-8, 8))
    villa = MeshBuilder()
    walls(villa, [0, 3.5, 0], [20, 7, 16], "plaster")
    villa.gable(W + "RoofTiles", W + "VillaWhite", [0, 7, 0], [16, 4.5, 20])
    walls(villa, [13, 2.0, 3], [8, 4, 10], "plaster")
    villa.box({"top": W + "Roof"}, [13, 4.05, 3], [8, 0.1, 10])
    villa.ground_quad(W + "Water", 2, -16, 16, -10, 0.15, 4.0)
    villa.ground_quad(W + "Concrete", -2, -18, 18, -8, 0.1, 4.0)
    out.append(mesh_node("Villa", W + "Freeroam/HillsVilla", villa, children=[
        box_collider("House", [0, 3.5, 0], [20, 7, 16]), box_collider("Wing", [13, 2.0, 3], [8, 4, 10])]))
    out[-1]["position"] = [vx - z.x, round(vy, 3), vz - z.z]
    return out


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
                                          "maxCars": 28, "spawnRadius": 160, "despawnRadius": 220,
                                          "signals": [[x, 0, z] for x, z in signal_positions()]}])


def write_freeroam_resources(world):
    write_meshes()
    import lanes
    import maps
    lanes.write(W + "Freeroam/Lanes", lanes.city_lanes(maps.NODES))
    offroad_template(world)
    cash_layouts(world)
    event_markers(world)


# ---------------------------------------------------------------- street furniture and landmarks

# Blocks that hold a landmark (by their centre): a tower in a downtown yard, a TV tower in an
# old-town yard, the station and the arena on blocks of their own.
LANDMARK_BLOCKS = {(0.0, 0.0): "tower", (-300.0, -150.0): "tv", (150.0, 300.0): "station", (300.0, 0.0): "arena"}
SIGNAL_Y = 5.0  # m, the middle of a traffic light's head
SIGNALLED = [-225.0, -75.0, 75.0, 225.0]  # the inner grid's crossings run traffic lights


def crossings(builder, nodes, y=0.045):
    """Zebra stripes over every arm of every crossing, and a stop line across the lanes coming in,
    where the traffic waits (just outside the stripes)."""
    for x in nodes:
        for z in nodes:
            for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if not (-440 <= x + dx * 20 <= 440 and -440 <= z + dz * 20 <= 440):
                    continue
                a = (x + dx * 9.0, z + dz * 9.0)
                b = (x + dx * 13.0, z + dz * 13.0)
                builder.strip(W + "Zebra", a, b, 15.0, y, 0.0, 7.5, 4.0)
                # The incoming lanes lie on the right of a car driving towards the crossing.
                rx, rz = -dz, dx
                s0 = (x + dx * 13.4 + rx * 3.9, z + dz * 13.4 + rz * 3.9)
                s1 = (x + dx * 13.9 + rx * 3.9, z + dz * 13.9 + rz * 3.9)
                builder.strip(W + "RunwayMark", s0, s1, 7.4, y, 0.0, 1.0, 1.0)


def signal_post_mesh():
    """A pole with a dark lamp head and its three lenses: the lit lamps go in front of them. The
    head is larger than life, so that it reads a block away."""
    def build(b):
        solid(b, "steel2", [0, 2.6, 0], [0.2, 5.2, 0.2])
        solid(b, "dark", [0, SIGNAL_Y, 0], [0.75, 2.1, 0.45])
        for k in range(3):
            solid(b, "black", [0, SIGNAL_Y + 0.65 - k * 0.65, 0.23], [0.48, 0.48, 0.04])
            solid(b, "dark", [0, SIGNAL_Y + 0.9 - k * 0.65, 0.38], [0.52, 0.06, 0.3])
    return prop("SignalPost", build)


def signal_positions():
    return [(x, z) for x in SIGNALLED for z in SIGNALLED]


def traffic_lights():
    """A lamp head on a pole at the kerb before each signalled crossing, facing the cars coming in."""
    out = []
    for x, z in signal_positions():
        for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            # Cars come in from (dx, dz), driving along -(dx, dz); their right is (-dz, dx) * -1.
            ux, uz = -dx, -dz
            rx, rz = uz, -ux
            px, pz = x - ux * 12.5 + rx * 8.8, z - uz * 12.5 + rz * 8.8
            face = heading_of((0, 0), (-ux, -uz))
            lamps = [node(n, pos=[0, SIGNAL_Y + 0.65 - k * 0.65, 0.24], scale=[0.44, 0.44, 0.06], active=False,
                          comps=[renderer("Box", W + "Signal" + n, cast=False)]) for k, n in enumerate(("Red", "Amber", "Green"))]
            out.append(node("Signal%d" % len(out), pos=[px, 0, pz], rot=[0, face, 0], comps=[signal_post_mesh()],
                            children=[node("Head", comps=[{"type": "TrafficLight", "manager": "@/TrafficManager"}],
                                           children=lamps)]))
    return out


def bench(b, x, z, heading):
    solid(b, "wood", [x, 0.24, z], [1.8, 0.48, 0.5], heading)
    solid(b, "wood2", [x, 0.75, z], [1.8, 0.55, 0.06], heading)


def bin_(b, x, z):
    solid(b, "bin", [x, 0.45, z], [0.55, 0.9, 0.55])


def bus_stop(b, x, z, heading):
    """A shelter: a roof on posts, a glass back, a bench inside."""
    h = math.radians(heading)
    ox, oz = math.sin(h), math.cos(h)  # towards the street
    solid(b, "steel2", [x, 2.6, z], [4.2, 0.12, 1.7], heading)
    solid(b, "glass", [x - ox * 0.75, 1.3, z - oz * 0.75], [4.0, 2.4, 0.05], heading)
    for s in (-1, 1):
        solid(b, "steel", [x + s * 2.0 * math.cos(h) - ox * 0.75, 1.3, z - s * 2.0 * math.sin(h) - oz * 0.75],
              [0.1, 2.6, 0.1], heading)
    solid(b, "sign", [x + 2.3 * math.cos(h), 1.4, z - 2.3 * math.sin(h)], [0.6, 0.8, 0.08], heading)
    bench(b, x - ox * 0.35, z - oz * 0.35, heading)


def pavement_props(b, block, rng):
    """Benches and bins along a block's pavements and a bus stop on its long sides, between the
    lamps at the kerb and the house fronts."""
    x0, z0 = block.min
    x1, z1 = block.max
    inset = 4.9
    # Each edge: a line along it and the heading that faces the street.
    edges = [((x0, z0 + inset), (x1, z0 + inset), 180.0), ((x0, z1 - inset), (x1, z1 - inset), 0.0),
             ((x0 + inset, z0), (x0 + inset, z1), 270.0), ((x1 - inset, z0), (x1 - inset, z1), 90.0)]
    for k, (a, c, face) in enumerate(edges):
        length = math.dist(a, c)
        if length < 60 or k >= 2:  # the long sides only
            continue
        ux, uz = (c[0] - a[0]) / length, (c[1] - a[1]) / length
        t = 27.0
        stop_at = length / 2 if k in (0, 1) and rng.random() < 0.6 else None
        while t < length - 27:
            px, pz = a[0] + ux * t, a[1] + uz * t
            if stop_at is not None and abs(t - stop_at) < 12:
                bus_stop(b, a[0] + ux * stop_at, a[1] + uz * stop_at, face)
                stop_at = None
                t += 12
                continue
            bench(b, px, pz, face)
            bin_(b, px + ux * 1.6, pz + uz * 1.6)
            t += 52


def landmark_tower(b, out, x, z):
    """The tallest tower in the city, stepping back three times, a mast and a beacon on top."""
    tiers = [(44, 44, 63.0), (36, 36, 119.0), (26, 26, 168.0)]
    y = 0.0
    for k, (w, d, top) in enumerate(tiers):
        walls(b, [x, (y + top) / 2, z], [w, top - y, d], "glass", shops=k == 0)
        b.box({"top": W + "Roof"}, [x, top - 0.05, z], [w, 0.1, d])
        out.append(box_collider("CentralTower%d" % k, [x, (y + top) / 2, z], [w, top - y, d]))
        y = top
    b.box({"side": W + "Steel", "top": W + "Steel"}, [x, y + 4, z], [14, 8, 14])
    b.box({"side": W + "Steel", "top": W + "Steel"}, [x, y + 8 + 17, z], [1.2, 34, 1.2])
    out.append(box_mesh("CentralTowerBeacon", W + "LampGlow", [x, y + 43, z], [1.6, 1.6, 1.6], cast=False, tag="no"))


def tv_tower(out, x, z):
    """A concrete shaft with a glass pod and a striped mast: it reads from anywhere in town."""
    kids = [
        node("Shaft", pos=[0, 70, 0], scale=[9, 140, 9], comps=[renderer("Cylinder", W + "Concrete")]),
        node("Pod", pos=[0, 118, 0], scale=[26, 12, 26], comps=[renderer("Sphere", W + "TowerWhite")]),
        node("PodGlass", pos=[0, 118, 0], scale=[26.4, 3, 26.4], comps=[renderer("Cylinder", W + "ShelterGlass")]),
        node("PodLights", tag="no", pos=[0, 118, 0], scale=[26.6, 1.2, 26.6],
             comps=[renderer("Cylinder", W + "WindowGlow", cast=False)]),
    ]
    for k in range(6):
        kids.append(node("Mast%d" % k, pos=[0, 145 + k * 5, 0], scale=[1.6 - k * 0.15, 5, 1.6 - k * 0.15],
                         comps=[renderer("Cylinder", W + ("TowerRed" if k % 2 == 0 else "TowerWhite"))]))
    kids.append(node("Beacon", tag="no", pos=[0, 173, 0], scale=[1.4, 1.4, 1.4],
                     comps=[renderer("Sphere", W + "SignalRed", cast=False)]))
    kids.append(node("Foot", pos=[0, 2.5, 0], comps=[{"type": "BoxCollider", "size": [11, 5, 11]}],
                     children=[node("Core", pos=[0, 67.5, 0], comps=[{"type": "BoxCollider", "size": [9, 140, 9]}])]))
    out.append(node("TvTower", pos=[x, 0, z], children=kids))


def station(b, out, x, z):
    """The railway station: a long brick hall under a glass roof and a clock tower at its end."""
    w, d, h = 104.0, 44.0, 16.0
    walls(b, [x, h / 2, z], [w, h, d], "brick", shops=True)
    b.gable(W + "ShelterGlass", W + "Parapet", [x, h, z], [d, 10.0, w], heading=90)
    out.append(box_collider("StationHall", [x, h / 2, z], [w, h, d]))
    tx, tz = x - w / 2 + 6, z - d / 2 - 2
    walls(b, [tx, 22, tz], [10, 44, 10], "brick")
    b.gable(W + "SlateRoof", W + "SlateRoof", [tx, 44, tz], [10, 7, 10])
    out.append(box_collider("StationTower", [tx, 22, tz], [10, 44, 10]))
    for fx, fz, fw, fd in ((tx, tz - 5.05, 6, 0.1), (tx, tz + 5.05, 6, 0.1), (tx - 5.05, tz, 0.1, 6), (tx + 5.05, tz, 0.1, 6)):
        b.box({"side": W + "TowerWhite"}, [fx, 37, fz], [fw, 6, fd])
    out.append(box_mesh("StationClockGlow", W + "WindowGlow", [tx, 37, tz], [10.3, 5.6, 10.3], cast=False, tag="no"))


def arena(b, out, x, z):
    """A stadium-like hall: an oval bowl of stands with floodlight masts at its corners."""
    rx, rz, h = 56.0, 46.0, 20.0
    n = 20
    for k in range(n):
        a0, a1 = 2 * math.pi * k / n, 2 * math.pi * (k + 1) / n
        am = (a0 + a1) / 2
        px, pz = x + rx * math.cos(am), z + rz * math.sin(am)
        seg = math.dist((rx * math.cos(a0), rz * math.sin(a0)), (rx * math.cos(a1), rz * math.sin(a1))) + 0.6
        # The wall's long side along the ellipse's tangent there.
        hd = math.degrees(math.atan2(-rz * math.cos(am), -rx * math.sin(am)))
        b.box({"side": W + "Concrete", "top": W + "Roof"}, [px, h / 2, pz], [seg, h, 4.0], heading=hd)
        b.box({"side": W + "ShopOrange", "top": W + "ShopOrange"}, [px, h * 0.7, pz], [seg + 0.2, 1.2, 4.2], heading=hd)
        out.append(box_collider("ArenaWall%d" % k, [px, h / 2, pz], [seg, h, 4.0], heading=hd))
    b.ground_quad(W + "Grass", x - rx * 0.6, z - rz * 0.6, x + rx * 0.6, z + rz * 0.6, 0.08, 8.0)
    for sx in (-1, 1):
        for sz in (-1, 1):
            mx, mz = x + sx * rx * 0.78, z + sz * rz * 0.78
            b.box({"side": W + "Steel"}, [mx, 18, mz], [0.8, 36, 0.8])
            out.append(box_mesh("ArenaFlood%d%d" % (sx > 0, sz > 0), W + "LampGlow", [mx, 36.5, mz], [5, 2, 1.2],
                                heading=45 * sx * sz, cast=False, tag="no"))


def district_signs(world):
    """Boards at the roadside naming the district a road leads into."""
    import textures
    b = MeshBuilder()
    out = []
    # (district, where, facing heading): the board faces the cars coming towards it.
    places = [("DOWNTOWN", (-63.5, -170), 180), ("DOWNTOWN", (63.5, 170), 0), ("DOWNTOWN", (-170, 63.5), 270),
              ("DOWNTOWN", (170, -63.5), 90), ("OLD TOWN", (-430, 60), 270), ("OLD TOWN", (86, 452), 0),
              ("OLD TOWN", (452, -86), 90), ("PORT", (640, -63), 270), ("AIRPORT", (86, 630), 180),
              ("HILLS", (-630, 86), 90)]
    for name, (x, z), face in places:
        k = textures.DISTRICTS.index(name)
        v0, v1 = k / 8 + 0.5 / 256, (k + 1) / 8 - 0.5 / 256
        h = math.radians(face)
        cx, cz = math.cos(h), -math.sin(h)  # along the board
        nx, nz = math.sin(h), math.cos(h)   # the way it faces
        w, y0, y1 = 4.0, 2.6, 3.6
        for s in (1, -1):
            fx, fz = x + nx * 0.06 * s, z + nz * 0.06 * s
            # Left and right as a driver facing the board sees them.
            lx, lz = fx + cx * w / 2 * s, fz + cz * w / 2 * s
            rx_, rz_ = fx - cx * w / 2 * s, fz - cz * w / 2 * s
            b.quad(W + "DistrictSign", (lx, y0, lz), (rx_, y0, rz_), (rx_, y1, rz_), (lx, y1, lz),
                   [(0, v1), (1, v1), (1, v0), (0, v0)], (nx * s, 0, nz * s))
        for s in (-1, 1):
            b.box({"side": W + "Steel"}, [x + cx * s * 1.7, 1.8, z + cz * s * 1.7], [0.12, 3.6, 0.12])
        out.append(box_collider("DistrictSign%d" % len(out), [x, 1.8, z], [4.0, 3.6, 0.3], heading=face))
    return mesh_node("DistrictSigns", W + "Freeroam/DistrictSigns", b, children=out)


def zone_lights(roads, ground=None, spacing=44.0, offset=(0.0, 0.0)):
    """Street lamps along a zone's roads, as in the city; on the hills each stands on the ground."""
    lamps = street_lights(roads, spacing)
    for lamp in lamps:
        x, _, z = lamp["position"]
        y = ground(x, z) if ground else 0.0
        lamp["position"] = [round(x - offset[0], 3), round(y, 3), round(z - offset[1], 3)]
    return lamps
