"""Pickups of the worlds: the five cash layouts (each a different run along the roads and over the
jumps), the diamonds and the collectible items with the three map pieces, in places worth the
detour: pier ends, the far corners of the airport, over the ramps, up in the hills."""
import math
import random

from scene import node

MAP_PIECES = 3


def _along(road, t):
    """The point a share t along a road's polyline, and its heading."""
    pts = road.points
    lengths = [math.dist(a, b) for a, b in zip(pts, pts[1:])]
    total = sum(lengths) or 1.0
    d = t * total
    for (a, b), seg in zip(zip(pts, pts[1:]), lengths):
        if d <= seg or (a, b) == (pts[-2], pts[-1]):
            k = d / seg if seg else 0.0
            return (a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k), math.atan2(b[0] - a[0], b[1] - a[1])
        d -= seg
    return pts[-1], 0.0


def _over_ramp(world, ramp, k):
    """A point of the flight off a ramp: k metres past its lip, up where the car flies."""
    h = math.radians(ramp.heading)
    fx, fz = math.sin(h), math.cos(h)
    lip = ramp.length / 2
    d = lip + k
    x, z = ramp.x + fx * d, ramp.z + fz * d
    # A low arc over the first twenty metres.
    y = world.ground_height(x, z) + ramp.height + 1.2 + max(0.0, 2.5 * math.sin(min(1.0, k / 20.0) * math.pi))
    return (x, y, z)


def cash_layout(world, n):
    """Layout n of "CashParents/<n>": at least 60 pickups, lines of coins along a set of roads
    and arcs over the ramps; every layout takes a different run."""
    rng = random.Random(5100 + n)
    roads = [r for r in world.roads if r.zone not in ("offroad",)]
    rng.shuffle(roads)
    out = []
    for r in roads[:6 + n % 3]:
        # A run of ten coins down one side of the road.
        t0 = rng.uniform(0.08, 0.45)
        side = rng.choice((-1, 1)) * r.width * 0.22
        for i in range(10):
            (x, z), h = _along(r, t0 + i * 0.035)
            x += math.cos(h) * side
            z -= math.sin(h) * side
            out.append((round(x, 2), round(world.ground_height(x, z) + 1.2, 2), round(z, 2)))
    for ramp in world.ramps:
        for k in (4, 9, 14):
            out.append(tuple(round(v, 2) for v in _over_ramp(world, ramp, k)))
    return out[:max(60, len(out))]


def _diamond(name, did, x, y, z):
    return node(name, template="Props/Diamond", pos=[x, y, z], comps=None) | {
        "overrides": {"DiamondProperties.diamondID": did}}


def _item(name, template, kind, iid, x, y, z):
    return node(name, template=template, pos=[x, y, z]) | {
        "overrides": {"ItemProperties.itemType": kind, "ItemProperties.itemID": iid}}


def _spots(world, rng, count):
    """Places worth finding: road ends, the squares' corners, over the ramps, the hills."""
    spots = []
    for r in world.roads:
        for p in (r.points[0], r.points[-1]):
            spots.append((p[0], p[1]))
    for sq in world.squares:
        for dx in (-0.45, 0.45):
            for dz in (-0.45, 0.45):
                spots.append((sq.x + dx * sq.sx, sq.z + dz * sq.sz))
    rng.shuffle(spots)
    out = []
    for x, z in spots:
        if all(math.dist((x, z), (a, c)) > 60 for a, _, c in out):
            out.append((x, world.ground_height(x, z) + 1.0, z))
        if len(out) >= count:
            break
    # The flights over the ramps hold the rest.
    for ramp in world.ramps:
        if len(out) >= count:
            break
        out.append(_over_ramp(world, ramp, 18))
    return out


def place(world):
    rng = random.Random({"Freeroam": 31, "Canyon": 32, "Coast": 33}.get(world.name, 30))
    prefix = {"Freeroam": "", "Canyon": "C", "Coast": "K"}.get(world.name, world.name[:1])
    want_diamonds = 32 if world.name == "Freeroam" else 6
    want_items = 10 if world.name == "Freeroam" else 0
    spots = _spots(world, rng, want_diamonds + want_items)
    objs = []
    for k, (x, y, z) in enumerate(spots[:want_diamonds]):
        objs.append(_diamond("Diamond%d" % k, prefix + str(k), round(x, 2), round(y, 2), round(z, 2)))
    for k, (x, y, z) in enumerate(spots[want_diamonds:want_diamonds + want_items]):
        if k < MAP_PIECES:
            objs.append(_item("MapPiece%d" % k, "Props/MapPiece", "CollectibleMap", str(k), round(x, 2), round(y, 2),
                              round(z, 2)))
        else:
            objs.append(_item("Item%d" % k, "Props/Item", "Collectible", str(k), round(x, 2), round(y, 2), round(z, 2)))
    return objs
