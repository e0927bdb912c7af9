"""The map scenes "Canyon" and "Coast": one long road each through its own landscape."""
import math

from city import road_objects, respawn_points
from scene import box_mesh, node

W = "World/"


def _flat_ground(world, material):
    b = world.bounds
    return node("Ground", children=[
        node("Land", pos=[b.x, -0.5, b.z], comps=[{"type": "BoxCollider", "size": [b.sx, 1, b.sz], "friction": 0.8}]),
        box_mesh("Surface", material, [b.x, -0.01, b.z], [b.sx, 0.02, b.sz], cast=False)])


def _bounds(world):
    b = world.bounds
    return node("WorldBounds", comps=[{"type": "WorldBounds", "center": [b.x, 0, b.z], "size": [b.sx, 400, b.sz],
                                       "lowestY": -12}], children=respawn_points(world))


def build_canyon(world):
    road = world.roads[0]
    kids = []
    for r in world.roads:
        kids += road_objects(r)
    cliffs = []
    for i, (a, b) in enumerate(zip(road.points, road.points[1:])):
        cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        h = 40 + 25 * math.sin(i * 0.7)
        for side in (-1, 1):
            cliffs.append(box_mesh("Cliff%d_%d" % (i, side), W + "Rock", [cx + side * (28 + 6 * math.sin(i)), h / 2, cz],
                                   [16, h, 34], collide=True))
    objs = [_flat_ground(world, W + "Sand"), node("Road", children=kids), node("Cliffs", children=cliffs), _bounds(world)]
    return objs, {}


def build_coast(world):
    road = world.roads[0]
    kids = []
    for r in world.roads:
        kids += road_objects(r)
    b = world.bounds
    beach = box_mesh("Beach", W + "Sand", [0, 0.01, -140], [b.sx, 0.02, 120], cast=False)
    sea = box_mesh("Sea", W + "Water", [0, world.water_level, -600], [b.sx + 400, 0.1, 700], cast=False)
    land = node("Land", pos=[0, -0.5, 100], comps=[{"type": "BoxCollider", "size": [b.sx, 1, 600], "friction": 0.8}])
    grass = box_mesh("Grass", W + "Grass", [0, -0.01, 120], [b.sx, 0.02, 560], cast=False)
    town = []
    for i in range(10):
        x = 220 + (i % 5) * 36
        z = 120 + (i // 5) * 50
        h = 8 + (i * 7) % 10
        town.append(box_mesh("House%d" % i, W + ("Plaster" if i % 2 else "BrickRed"), [x, h / 2, z], [22, h, 18],
                             collide=True))
    objs = [node("Ground", children=[land, grass, beach, sea]), node("Road", children=kids),
            node("Town", children=town), _bounds(world)]
    return objs, {}
