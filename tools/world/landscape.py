"""The map scenes "Canyon" and "Coast": one long road each through its own landscape, drawn as
merged meshes (written with the city's) and held up by plain colliders."""
import math
import random

import terrain
from content import write_material, write_png

from city import mesh_node, respawn_points, street_geometry
from gltf import MeshBuilder
from scene import auto_headlights, box_collider, node

W = "World/"


def _bounds(world):
    b = world.bounds
    return node("WorldBounds", comps=[{"type": "WorldBounds", "center": [b.x, 0, b.z], "size": [b.sx, 400, b.sz],
                                       "lowestY": -12}], children=respawn_points(world))


def _land(world, name, x0, z0, x1, z1):
    return node(name, pos=[(x0 + x1) / 2, -0.5, (z0 + z1) / 2],
                comps=[{"type": "BoxCollider", "size": [x1 - x0, 1, z1 - z0], "friction": 0.8}])


def _road_ramps(world):
    out = []
    for r in world.ramps:
        from city import ramp, ramp_base
        out.append(ramp(r, ramp_base(world, r)))
    return out


def build_canyon(world):
    rng = random.Random(77)
    b = world.bounds
    road = world.roads[0]
    floor = MeshBuilder()
    floor.ground_quad(W + "Sand", b.min[0], b.min[1], b.max[0], b.max[1], -0.01, 14.0)
    roads = MeshBuilder()
    street_geometry(roads, world.roads, [], y=0.03)
    walls = MeshBuilder()
    colliders = []
    # Cliff walls follow the road on both sides, a little way off its edges: a box per segment
    # holds the car where the lofted rock face stands.
    pts = road.points

    def wall_height(i):
        return 38 + 22 * math.sin(i * 0.7)

    for side in (-1, 1):
        def offset(i, side=side):
            return 30 + 5 * math.sin(i * 1.3 + side * 2)

        for i, (a, c) in enumerate(zip(pts, pts[1:])):
            cx, cz = (a[0] + c[0]) / 2, (a[1] + c[1]) / 2
            length = math.dist(a, c)
            heading = math.degrees(math.atan2(c[0] - a[0], c[1] - a[1]))
            nx, nz = (c[1] - a[1]) / length, -(c[0] - a[0]) / length
            off, h = offset(i), (38 + 22 * math.sin(i * 0.7 + side)) * 1.6
            ctr = [cx + nx * side * off, h / 2, cz + nz * side * off]
            colliders.append(box_collider("Cliff%d_%d" % (i, side), ctr, [18, h, length + 16], heading))
        # The foot of the face a little behind the collider's face, so the car stops short of it.
        terrain.canyon_wall(walls, W + "Rock", pts, side, lambda i, t, o=offset: o(i) - 9 + 0.4,
                            lambda i, s=side: 38 + 22 * math.sin(i * 0.7 + s), seed=11 if side > 0 else 23)
    # Outcrops on the canyon floor beside the road, each held by a box a little inside it.
    for k in range(40):
        i = rng.randrange(1, len(pts) - 1)
        side = rng.choice((-1, 1))
        a = pts[i]
        off = rng.uniform(12, 20)
        s = rng.uniform(1.5, 4)
        ctr = [a[0] + side * off, 0.0, a[1] + rng.uniform(-8, 8)]
        size = (s * 0.8, s * 0.55, s * 0.6)
        terrain.rock(walls, W + "Rock", ctr, size, seed=k)
        colliders.append(box_collider("Outcrop%d" % k, [ctr[0], size[1] * 0.45, ctr[2]],
                                      [size[0] * 1.3, size[1] * 0.9, size[2] * 1.3]))
    objs = [node("Ground", children=[_land(world, "Land", b.min[0], b.min[1], b.max[0], b.max[1]),
                                     mesh_node("Floor", W + "Canyon/Floor", floor, cast=False)]),
            mesh_node("Road", W + "Canyon/Road", roads, cast=False),
            mesh_node("Cliffs", W + "Canyon/Cliffs", walls, children=colliders),
            node("Ramps", children=_road_ramps(world)), _bounds(world),
            node("DetailAreas"), node("CityDetails"), auto_headlights()]
    gpm = {"cashParentsPath": W + "Canyon/CashParents/", "eventStartersPath": "", "detailAreasParent": "@/DetailAreas",
           "cityDetailsParent": "@/CityDetails"}
    return objs, gpm


def _write_sea_look():
    """The sea's own material: deep water with lighter crests, glossy for the sky in it; and the
    foam where the waves run up the beach."""
    def water(x, y, n=64):
        u, v = 2 * math.pi * x / n, 2 * math.pi * y / n
        crest = max(0.0, math.sin(3 * u + 2 * v) * 0.6 + math.sin(5 * u - v + 1.3) * 0.4) ** 3
        ripple = 0.5 + 0.25 * math.sin(7 * u + 4 * v) + 0.25 * math.sin(2 * u - 6 * v)
        return (0.09 + 0.28 * crest + 0.03 * ripple, 0.3 + 0.25 * crest + 0.04 * ripple, 0.4 + 0.22 * crest + 0.05 * ripple, 1)

    def foam(x, y, w=64, h=16):
        u, v = 2 * math.pi * x / w, (y + 0.5) / h
        edge = 0.55 + 0.25 * math.sin(3 * u) + 0.15 * math.sin(7 * u + 1)
        a = max(0.0, min(1.0, (edge - v) * 4)) * (0.6 + 0.4 * math.sin(11 * u) ** 2)
        return (1, 1, 1, a)

    write_png(W + "Coast/SeaWaterTex", 64, 64, water)
    write_png(W + "Coast/FoamTex", 64, 16, foam)
    write_material(W + "Coast/SeaWater", "Standard", colors={"_Color": (1, 1, 1, 1)},
                   floats={"_Glossiness": 0.9, "_Metallic": 0.1}, textures={"_MainTex": W + "Coast/SeaWaterTex"})
    write_material(W + "Coast/Foam", "UnlitTransparent", colors={"_Color": (1, 1, 1, 0.75)},
                   textures={"_MainTex": W + "Coast/FoamTex"}, render_queue=3000)


def build_coast(world):
    b = world.bounds
    ground = MeshBuilder()
    ground.ground_quad(W + "Grass", b.min[0], 0, b.max[0], b.max[1], -0.01, 12.0)
    # Cliffs at both ends of the shore, a beach between them below the town.
    edge = -90.0

    def cliff(x):
        return min(1.0, max(0.0, (abs(x - 40) - 360) / 60))

    n = 28
    for i in range(n):
        x0, x1 = b.min[0] + (b.max[0] - b.min[0]) * i / n, b.min[0] + (b.max[0] - b.min[0]) * (i + 1) / n
        mat = W + "Grass" if cliff((x0 + x1) / 2) > 0.5 else W + "Sand"
        ground.ground_quad(mat, x0, edge, x1, 0, 0.0, 10.0 if mat.endswith("Sand") else 12.0)
    # At the ends the ground climbs to headlands that end in the cliffs; a tilted box under each
    # slope and a flat one under each brow hold the car, a box per slice where the height grows.
    foot, brow, high = -30.0, -78.0, 18.0
    shore = MeshBuilder()
    heads = MeshBuilder()
    terrain.shoreline(shore, W + "Rock", b.min[0], b.max[0], edge, lambda x: high * cliff(x), world.water_level - 8.0, 5,
                      cliff)
    headland_boxes = []
    for lo, hi in ((b.min[0], 40 - 360), (40 + 360, b.max[0])):
        terrain.headland(heads, W + "Grass", lo, hi, foot, brow, edge, lambda x: high * cliff(x))
        # Slices 10 m wide; each box at the height of its slice's middle (the mesh is linear in x
        # between its 10 m columns, so the slices follow it).
        n = int(round((hi - lo) / 10))
        for k in range(n):
            x0, x1 = lo + (hi - lo) * k / n, lo + (hi - lo) * (k + 1) / n
            h = high * cliff((x0 + x1) / 2)
            if h < 0.3:
                continue
            run = brow - foot
            angle = math.atan2(h, -run)
            length = math.hypot(run, h)
            nz, ny = math.sin(angle), math.cos(angle)
            mid = [(x0 + x1) / 2, h / 2 - ny * 1.0, (foot + brow) / 2 - nz * 1.0]
            headland_boxes.append(node("HeadlandSlope%d" % len(headland_boxes), pos=mid, rot=[math.degrees(angle), 0, 0],
                                       comps=[{"type": "BoxCollider", "size": [x1 - x0, 2.0, length], "friction": 0.8}]))
            headland_boxes.append(box_collider("HeadlandTop%d" % len(headland_boxes), [(x0 + x1) / 2, h - 1.0, (brow + edge) / 2],
                                               [x1 - x0, 2.0, brow - edge]))
    _write_sea_look()
    sea = MeshBuilder()
    terrain.swell(sea, W + "Coast/SeaWater", b.min[0] - 400, -1400, b.max[0] + 400, edge + 2, world.water_level, (40, 24),
                  9)
    # Foam where the beach runs under the water (8 m out from the edge on its slope).
    foam = MeshBuilder()
    x = b.min[0]
    while x < b.max[0]:
        x1 = min(b.max[0], x + 10)
        if cliff(x) < 0.05 and cliff(x1) < 0.05:
            y = world.water_level + 0.08
            foam.quad(W + "Coast/Foam", (x, y, edge - 5), (x1, y, edge - 5), (x1, y, edge - 11), (x, y, edge - 11),
                      [(x / 20, 0), (x1 / 20, 0), (x1 / 20, 1), (x / 20, 1)], (0.0, 1.0, 0.0))
        x = x1
    # Stacks of rock off the cliffs, out of the car's reach.
    for k, (x, z, s) in enumerate(((-560, -130, 9), (-480, -160, 6), (-620, -115, 4), (560, -140, 8), (640, -120, 5),
                                   (500, -175, 11))):
        terrain.rock(shore, W + "Rock", (x, world.water_level - 2, z), (s, s * 1.6, s * 0.8), seed=40 + k)
    roads = MeshBuilder()
    street_geometry(roads, world.roads, [], y=0.03)
    town = MeshBuilder()
    colliders = []
    # A seaside town above the road: rows of small houses with tiled facades.
    for i in range(18):
        x = 180 + (i % 6) * 34
        z = 110 + (i // 6) * 42
        h = 7 + (i * 5) % 9
        town.box({"side": "World/MainBuilding", "top": W + "Roof"}, [x, h / 2, z], [22, h, 18], uv_scale=(32.0, 28.0))
        colliders.append(box_collider("House%d" % i, [x, h / 2, z], [22, h, 18]))
    # Palms along the beach side of the road.
    palms = []
    road = world.roads[0]
    for k, (a, c) in enumerate(zip(road.points, road.points[1:])):
        if k % 2:
            continue
        x, z = a
        palms.append(node("Palm%d" % k, pos=[x, 0, z - 16], children=[
            node("Trunk", pos=[0, 3, 0], scale=[0.4, 6, 0.4], comps=[{"type": "MeshRenderer", "mesh": "Primitives/Cylinder",
                                                                         "materials": [W + "Trunk"]}]),
            node("Crown", pos=[0, 6.4, 0], scale=[4, 1.2, 4], comps=[{"type": "MeshRenderer", "mesh": "Primitives/Sphere",
                                                                        "materials": [W + "Tree"]}])]))
    objs = [node("Ground", children=[_land(world, "Land", b.min[0], -90, b.max[0], b.max[1]),
                                     mesh_node("Surface", W + "Coast/Ground", ground, cast=False),
                                     mesh_node("Shore", W + "Coast/Shore", shore, cast=False),
                                     mesh_node("Headlands", W + "Coast/Headlands", heads, cast=False, children=headland_boxes),
                                     mesh_node("Sea", W + "Coast/Sea", sea, cast=False),
                                     mesh_node("Foam", W + "Coast/FoamStrip", foam, cast=False)]),
            mesh_node("Road", W + "Coast/Road", roads, cast=False),
            mesh_node("Town", W + "Coast/Town", town, children=colliders),
            node("Palms", children=palms), node("Ramps", children=_road_ramps(world)), _bounds(world),
            node("DetailAreas"), node("CityDetails"), auto_headlights()]
    gpm = {"cashParentsPath": W + "Coast/CashParents/", "eventStartersPath": "", "detailAreasParent": "@/DetailAreas",
           "cityDetailsParent": "@/CityDetails"}
    return objs, gpm
