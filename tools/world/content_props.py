"""The props of the worlds: the parkour course's swinging hammers and moving platforms, boost pads,
explosive barrels, crates to smash, restart zones under the falls, zero-gravity areas, cash-bonus
zones, a tunnel with its echo, the locked-map barriers, turning signs, wind turbines and the
airport radar (heavy details switched off far from the camera), hills from a height map, the
exhaust smoke of the driven car and the screenshot key. Templates: tools/props/make_props.py."""
import math

import challenges
import city as city_gen
from scene import node

P = "/ContentProps"


def _ref(path):
    return "@" + P + path


def _fwd(heading):
    h = math.radians(heading)
    return math.sin(h), math.cos(h)


def _zone(name, x, y, z, size, enter, exit_, material=None, heading=0.0, tag="interactiveTrigger"):
    """A named zone the car's trigger handler calls the controller's operations for."""
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": list(size)},
             {"type": "InteractiveTrigger", "voidEnterName": enter, "voidExitName": exit_}]
    kids = []
    if material:
        kids.append(node("Volume", scale=list(size), comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box",
                                                             "materials": [material], "castShadows": False,
                                                             "receiveShadows": False}]))
    return node(name, pos=[x, y, z], rot=[0, heading, 0], tag=tag, comps=comps, children=kids)


def parkour(world, x, z, heading):
    """A straight course: three hammers swinging across it and two platforms sliding over it."""
    fx, fz = _fwd(heading)
    # Where a run starts (the drive tests put the car there).
    kids = [node("Start", pos=[x, 0.6, z], rot=[0, heading, 0])]
    for k in range(3):
        d = 30 + 28 * k
        kids.append(node("Hammer%d" % k, template="Props/Hammer", pos=[x + fx * d, 0, z + fz * d], rot=[0, heading, 0]))
    for k in range(2):
        d = 44 + 28 * k
        # Sideways across the course: the deck's own move runs along its z, so turn it by 90.
        kids.append(node("Platform%d" % k, template="Props/MovingPlatform",
                         pos=[x + fx * d - fz * 7, 0.3, z + fz * d + fx * 7], rot=[0, heading + 90, 0]))
    return node("ParkourCourse", children=kids)


def boost_pads(world):
    pads = []
    # On the long roads between the zones (and the maps' own roads), clear of the city's courses.
    picks = [r for r in world.roads if r.length() > 150 and ("Connection" in r.zone or r.zone in ("canyon", "coast"))][:6]
    for k, r in enumerate(picks):
        a, b = r.points[0], r.points[1]
        t = 0.3
        x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        h = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        pads.append(node("BoostPad%d" % k, template="Props/BoostPad", pos=[x, world.ground_height(x, z), z],
                         rot=[0, h, 0]))
    return node("BoostPads", children=pads)


def barrels_and_crates(world):
    kids = []
    # No course is about barrels: none stands on ground a challenge is driven over (a drift square
    # keeps its slides clear).
    courses = challenges.course_areas(world)
    for i, sq in enumerate(world.squares):
        # A ring of barrels in each square, the big ones in the middle.
        for k in range(6):
            a = k * math.pi / 3 + i
            x, z = sq.x + math.cos(a) * sq.sx * 0.3, sq.z + math.sin(a) * sq.sz * 0.3
            if not challenges.in_course(world, x, z, margin=2, areas=courses):
                kids.append(node("Barrel%d_%d" % (i, k), template="Props/Barrel", pos=[x, 0, z]))
        # Beside a ramp that crosses the square, not under it.
        bx = sq.x + (30 if city_gen.on_a_ramp(world, sq.x, sq.z, margin=12) else 0)
        if not challenges.in_course(world, bx, sq.z, margin=3, areas=courses):
            kids.append(node("BigBarrel%d" % i, template="Props/BigBarrel", pos=[bx, 0, sq.z]))
    # Crates stacked at the city's street corners.
    city = [r for r in world.roads if r.zone == "city"]
    for k, r in enumerate(city[:10]):
        a, b = r.points[0], r.points[-1]
        for j, t in enumerate((0.22, 0.78)):
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            nx, nz = -(b[1] - a[1]), b[0] - a[0]
            ln = math.hypot(nx, nz) or 1
            off = r.width * 0.3
            kids.append(node("Crate%d_%d" % (k, j), template="Props/Crate",
                             pos=[x + nx / ln * off, 0, z + nz / ln * off], rot=[0, 15 * k, 0]))
    return node("Explosives", children=kids)


def restart_zones(world):
    """The sea beyond the quay: a car that falls in is carried back to the quay road."""
    if world.water_level is None:
        return []
    quay = [r for r in world.roads if r.zone in ("port", "coast")] or world.roads
    sea = world.sea_side or (0.0, 0.0)
    places = []
    for k, r in enumerate(quay[:3]):
        for j, t in enumerate((0.3, 0.7, 0.85)):
            a, b = r.points[0], r.points[-1]
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            # Facing along the road the way that leads away from the sea: throttle from here
            # takes the car inland, not back into the water.
            if (b[0] - a[0]) * sea[0] + (b[1] - a[1]) * sea[1] > 0:
                a, b = b, a
            h = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            places.append(node("Place%d_%d" % (k, j), pos=[x, world.ground_height(x, z) + 0.5, z], rot=[0, h, 0]))
    b = world.bounds
    names = [p["name"] for p in places]
    zone = node("SeaRestart", pos=[b.x, world.water_level - 1.5, b.z], tag="restartZone", comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [b.sx + 400, 2, b.sz + 400]},
        {"type": "RestartCarPositions", "restartPositions": [_ref("/RestartZones/Places/" + n) for n in names]}])
    return [node("RestartZones", children=[zone, node("Places", children=places)])]


def zones(world):
    kids = []
    # Cash bonus on the drifting squares: counting while the car is inside.
    for i, sq in enumerate(world.squares):
        kids.append(_zone("CashBonus%d" % i, sq.x, 1.5, sq.z, [sq.sx * 0.9, 3, sq.sz * 0.9], "CashBonusAreaEnter",
                          "CashBonusAreaExit", material="Props/BonusZone"))
    # Zero gravity only where a ramp's flight is: from just past its lip, above the height of
    # anything that drives the street below, so traffic and a car on the road keep their weight.
    for i, r in enumerate([r for r in world.ramps if r.zero_g > 0]):
        fx, fz = _fwd(r.heading)
        # Past the kicker's back slope too: a car climbing it from the other side stays weighted.
        start = r.length * 1.5 if r.both_ways else r.length / 2
        d = start + 3 + r.zero_g / 2
        x, z = r.x + fx * d, r.z + fz * d
        bottom = city_gen.ramp_base(world, r) + r.height + 0.6
        tall = 20 + r.zero_g * 0.3
        # Wide enough for a long flight's drift to the side.
        wide = r.width + 14 + r.zero_g * 0.25
        kids.append(_zone("ZeroGravity%d" % i, x, bottom + tall / 2, z, [wide, tall, r.zero_g],
                          "EnterNoGravityZone", "ExitNoGravityZone", material="Props/GravityField", heading=r.heading))
    return node("Zones", children=kids)


def tunnel(world):
    """A covered stretch of a connection road, echoing while the car is inside."""
    conns = [r for r in world.roads if "Connection" in r.zone or r.zone in ("canyon", "coast")]
    if not conns:
        return []
    r = max(conns, key=lambda q: q.length())
    a, b = r.points[0], r.points[1]
    x, z = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    h = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
    w, length, height = r.width + 4, 90.0, 8.0
    y = world.ground_height(x, z)
    shell = [
        node("WallL", pos=[-w / 2 - 0.5, height / 2, 0], scale=[1, height, length],
             comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["Props/Concrete"]},
                    {"type": "BoxCollider"}]),
        node("WallR", pos=[w / 2 + 0.5, height / 2, 0], scale=[1, height, length],
             comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["Props/Concrete"]},
                    {"type": "BoxCollider"}]),
        node("Roof", pos=[0, height + 0.5, 0], scale=[w + 2, 1, length],
             comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["Props/Concrete"]}]),
    ]
    for k in range(6):
        shell.append(node("Lamp%d" % k, pos=[0, height - 0.2, -length / 2 + 8 + k * 15], scale=[2, 0.2, 0.6],
                          comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["Props/TunnelLight"],
                                  "castShadows": False},
                                 {"type": "Light", "lightType": 1, "color": [1, 0.85, 0.6, 1], "intensity": 1.2,
                                  "range": 14}]))
    shell.append(_zone("Echo", 0, height / 2, 0, [w, height, length], "AudioReverbZoneEnter", "AudioReverbZoneExit"))
    return [node("Tunnel", pos=[x, y, z], rot=[0, h, 0], children=shell)]


def barriers(world):
    """Where the world ends: a striped fence with the notice; and the test car's limit."""
    b = world.bounds
    kids = []

    def fence(name, map_name, x, z, heading, width, solid=True):
        comps = [{"type": "BoxCollider", "isTrigger": True, "size": [width, 6, 12], "center": [0, 3, -8]},
                 {"type": "LockedMapKeeper", "mapName": map_name}]
        children = [node("Glow", pos=[0, 3, 0], scale=[width, 6, 0.3],
                         comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box", "materials": ["Props/Barrier"],
                                 "castShadows": False}])]
        if solid:
            children.append(node("Wall", pos=[0, 2, 0.5], comps=[{"type": "BoxCollider", "size": [width, 4, 1]}]))
            for k in range(int(width // 4)):
                children.append(node("Post%d" % k, pos=[-width / 2 + 2 + 4 * k, 1, 0], scale=[0.4, 2, 0.4],
                                     comps=[{"type": "MeshRenderer", "mesh": "Primitives/Box",
                                             "materials": ["Props/HazardYellow" if k % 2 else "Props/BarrelRed"]}]))
        kids.append(node(name, pos=[x, world.ground_height(x, z), z], rot=[0, heading, 0], tag="lockedMap",
                         comps=comps, children=children))

    if world.name == "Freeroam":
        # The port's south gate and the countryside beyond the hills.
        fence("LockedPort", "PORT", 760, -420 - 8, 180, 28)
        fence("LockedCountryside", "COUNTRYSIDE", b.min[0] + 20, 0, -90, 60)
        # The first car may not take the airport road out of town: a notice only, no wall.
        fence("LockedBuyACar", "BUY A CAR", -650 + 10, 900, -90, 24, solid=False)
    else:
        road = max(world.roads, key=lambda q: q.length())
        x, z = road.points[-1]
        a = road.points[-2]
        h = math.degrees(math.atan2(x - a[0], z - a[1]))
        fence("LockedEnd", "COUNTRYSIDE", x, z, h, road.width + 6)
    return node("LockedMaps", children=kids)


def landmarks(world):
    kids = []

    def far(name, template, x, z, heading, detail, distance):
        path = P + "/Landmarks/%s/Model/%s" % (name, detail)
        kids.append(node(name, pos=[x, world.ground_height(x, z), z], rot=[0, heading, 0],
                         comps=[{"type": "DistanceDisableObject", "distance": distance, "objectToDisable": "@" + path}],
                         children=[node("Model", template=template)]))

    for k, (name, (x, z)) in enumerate(sorted(world.landmarks.items())):
        far("Sign%s" % name, "Props/RotatingSign", x + 45, z - 48, 0, "Board", 300)
    if world.name == "Freeroam":
        air = world.zones["airport"]
        far("Radar", "Props/Radar", air.x + air.sx * 0.35, air.z + air.sz * 0.3, 0, "Head", 500)
        for k in range(5):
            far("WindTurbine%d" % k, "Props/WindTurbine", -760 - 60 * k, 960 + 25 * (k % 2), 180, "Rotor", 600)
    else:
        road = max(world.roads, key=lambda q: q.length())
        for k in range(4):
            x, z = road.points[(k * 7 + 3) % len(road.points)]
            far("WindTurbine%d" % k, "Props/WindTurbine", x + 70, z, 180, "Rotor", 600)
    return node("Landmarks", children=kids)


def hills(world):
    """Grassy hills from a height-map picture, on open land beside the road."""
    if world.name != "Freeroam":
        return []
    x, z = -550.0, -260.0
    return [node("HillPark", pos=[x, 0, z], scale=[2, 0.6, 2], comps=[
        {"type": "MeshRenderer", "materials": ["Props/Grass"]},
        {"type": "MeshCollider"},
        {"type": "MeshFromHeightMap", "HeightMap": "Props/HillMap", "MaxHeight": 20}])]


def place(world):
    objs = [boost_pads(world), barrels_and_crates(world), zones(world), barriers(world), landmarks(world)]
    objs += restart_zones(world) + tunnel(world) + hills(world)
    if world.name == "Freeroam":
        sq = [s for s in world.squares if s.name == "AirportApronSquare"]
        if sq:
            objs.append(parkour(world, sq[0].x - sq[0].sx / 2 + 10, sq[0].z, 90))
    elif world.roads:
        r = world.roads[0]
        objs.append(parkour(world, r.points[2][0], r.points[2][1],
                            math.degrees(math.atan2(r.points[3][0] - r.points[2][0], r.points[3][1] - r.points[2][1]))))
    objs.append(node("ExhaustSmoke", comps=[{"type": "ExhaustFitter", "exhaustParticle": "Props/ExhaustSmoke",
                                              "pipes": [[0.45, 0.35, -2.25], [-0.45, 0.35, -2.25]]}]))
    objs.append(node("ScreenshotKey", comps=[{"type": "TakeScreenshot"}]))
    return objs
