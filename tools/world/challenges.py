"""The challenges of the city: marker templates of every slot at levels 0, 1 and 2
("Events/EventStarters/<level>/<kind>/<n>"), their courses ("Events/<level>/TimeTrials/<n>_TimeTrial",
"Parkours", "StreetShows", "DriftExtremes"), the checkpoint and arrow templates, the gate barrier and
the marker icons. Each level is harder than the one before: less time, more points, a higher stake
and a bigger win. Courses run on the city's street grid (tools/world/maps.py), so every level-0
course is drivable by the starter car."""
import math

import content as cw
from scene import heading_of, node, renderer, trigger

EV = "Events/"
MAT = EV + "Materials/"
LEVELS = 3

# The street grid of the city (maps.py): avenues run north-south at these x, streets east-west at these z.
G = [-375.0, -225.0, -75.0, 75.0, 225.0, 375.0]

KIND_COLOURS = {"TimeTrial": [0.2, 0.75, 1.0, 1], "Parkour": [0.65, 0.35, 1.0, 1], "StreetShow": [1.0, 0.55, 0.1, 1],
                "DriftExtreme": [1.0, 0.82, 0.15, 1], "SpeedCamera": [1.0, 0.25, 0.2, 1]}

# Time trials: the checkpoints in order (grid crossings and roads out of town) and the laps (0: point to point).
TIME_TRIALS = [
    ([(-75, -225), (-75, -75), (-75, 75), (75, 75), (225, 75)], 0),
    ([(-225, 75), (-225, 225), (-375, 225), (-375, 75)], 2),
    ([(75, -75), (225, -75), (225, 75), (225, 225), (375, 225)], 0),
    ([(-75, -225), (-225, -225), (-225, -75), (-75, -75)], 3),
    ([(225, -75), (375, -75), (650, -75), (900, -75)], 0),
    ([(75, 225), (75, 375), (75, 560), (75, 700)], 0),
    ([(375, 225), (375, 375), (225, 375), (225, 225)], 2),
]
# Parkours: a straight run along one street, from `start` toward `end`.
PARKOURS = [((-375, -330), (-375, 30)), ((-330, -375), (30, -375)), ((375, -330), (375, 20)),
            ((-330, 225), (30, 225)), ((-225, 170), (-225, 430))]
# Street shows: a run of boxes along one street.
STREET_SHOWS = [((-75, 170), (-75, 420)), ((170, -225), (420, -225)), ((-420, -225), (-170, -225)),
                ((225, 170), (225, 420))]
# Drift extremes: the clock form in an open square, the checkpoint form round a block.
DRIFT_EXTREMES = [("square", (-150, -150)), ("block", [(75, -225), (225, -225), (225, -375), (75, -375)]),
                  ("square", (75, 720)), ("block", [(-375, -75), (-225, -75), (-225, 75), (-375, 75)])]
# Speed cameras: on long straights, facing the way a car comes (heading in degrees).
SPEED_CAMERAS = [((-75, 300), 0), ((300, 75), 90), ((75, 560), 0), ((-850, 900), 270), ((150, 375), 90),
                 ((225, -140), 0), ((-225, -300), 180), ((375, 300), 0), ((-300, 375), 90), ((-520, 75), 270)]


def _dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def _back(p, toward, metres):
    """The point `metres` before p on the line from `toward` to p."""
    d = _dist(p, toward) or 1.0
    return (p[0] + (p[0] - toward[0]) / d * metres, p[1] + (p[1] - toward[1]) / d * metres)


def _lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def _record(kind, n, name, **values):
    c = {"type": "EventProperties", "eventType": kind, "eventNo": str(n), "eventName": name}
    c.update(values)
    return c


def _marker(kind, n, level, where, heading, record, size=(12, 5, 12)):
    """A marker: a glowing ring and beacon; its trigger (tag "event") carries the record."""
    icon = node("Icon", pos=[0, 7.5, 0], comps=[{"type": "EventIconSpawner", "iconNameToSpawn": kind}])
    return node("%s%d" % (kind, n), pos=[where[0], 0, where[1]], rot=[0, heading, 0], children=[
        node("Ring", pos=[0, 0.04, 0], scale=[8, 0.05, 8], comps=[renderer("Cylinder", MAT + "Ring" + kind, cast=False)]),
        node("Beacon", pos=[0, 3, 0], scale=[0.5, 6, 0.5], comps=[renderer("Cylinder", MAT + "Beacon" + kind,
                                                                           cast=False)]),
        trigger("Trigger", [0, size[1] / 2, 0], list(size), tag="event", comps=[record]),
        icon,
    ])


def _checkpoint(name, p, heading, y=0.0):
    return node(name, pos=[p[0], y, p[1]], rot=[0, heading, 0])


def _keeper(names):
    return {"type": "CheckPointKeeper", "checkpoints": ["@%s" % n for n in names]}


# ---------------------------------------------------------------- time trials

def _time_trial(n, level):
    route, laps = TIME_TRIALS[n]
    first = route[0]
    start = _back(first, route[1], 60)
    heading = heading_of(start, first)
    path = [start] + route + ([route[0]] if laps else [])
    length = sum(_dist(a, b) for a, b in zip(path, path[1:]))
    if laps:
        loop = sum(_dist(a, b) for a, b in zip(route + [route[0]], route[1:] + [route[0]]))
        length = _dist(start, first) + loop * laps
    # Corners every 150 m keep the average low: about 50 km/h at level 0, faster at each level.
    speed = [13.5, 16.0, 18.5][level]
    time = round(length / speed + [12, 8, 5][level])
    cps = [_checkpoint("Checkpoint%d" % i, p, heading_of(route[i - 1] if i else start, p))
           for i, p in enumerate(route)]
    course = node("%d_TimeTrial" % n, comps=[_keeper(["Checkpoint%d" % i for i in range(len(route))])], children=cps)
    stake, win = [(500, 1500), (1500, 4000), (3500, 9000)][level]
    record = _record("TimeTrial", n, "TimeTrial", time=float(time), lap=laps, winCash=win + 250 * n,
                     loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("TimeTrial", n, level, start, heading, record), course, time


# ---------------------------------------------------------------- parkours

def _parkour(n, level):
    a, b = PARKOURS[n]
    heading = heading_of(a, b)
    length = _dist(a, b)
    kids, names = [], []
    steps = 5
    for i in range(steps):
        t = (i + 1) / steps
        p = _lerp(a, b, t * 0.96)
        names.append("Checkpoint%d" % i)
        kids.append(_checkpoint(names[-1], p, heading))
    ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    side = (uz, -ux)
    obstacles = []
    for i in range(steps):
        # Between two checkpoints: a kicker ramp to jump, then a hammer swinging at the side and a
        # platform sliding across the far lane.
        t = (i + 0.55) / steps
        p = _lerp(a, b, t * 0.96)
        rise = [0.6, 0.9, 1.2][level]
        kick = node("Kicker%d" % i, pos=[p[0], rise / 2 - 0.25, p[1]], rot=[-math.degrees(math.atan2(rise, 8)), heading, 0],
                    scale=[7, 0.5, 8.5], comps=[renderer("Box", MAT + "Kicker"), {"type": "BoxCollider", "size": [1, 1, 1]}])
        obstacles.append(kick)
        q = _lerp(a, b, (i + 0.8) / steps * 0.96)
        off = 5.5
        hammer_at = (q[0] + side[0] * off, q[1] + side[1] * off)
        obstacles.append(node("Hammer%d" % i, pos=[hammer_at[0], 7, hammer_at[1]], rot=[0, heading, 0],
                              comps=[{"type": "HammerMover", "rotateZ": 50 + 10 * level}], children=[
                                  node("Arm", pos=[0, -3, 0], scale=[0.35, 6, 0.35],
                                       comps=[renderer("Box", MAT + "HammerArm")]),
                                  node("Head", pos=[0, -6.2, 0], scale=[2.4, 1.6, 1.6],
                                       comps=[renderer("Box", MAT + "HammerHead"),
                                              {"type": "BoxCollider", "size": [1, 1, 1]}])]))
        if level > 0 or i % 2 == 1:
            plat_at = (q[0] - side[0] * 4, q[1] - side[1] * 4)
            obstacles.append(node("Platform%d" % i, pos=[plat_at[0], 0.35, plat_at[1]], rot=[0, heading, 0],
                                  comps=[{"type": "PlatformMover", "moveDistance": [3.0, 0, 0], "movingTime": 2.0}],
                                  children=[node("Deck", scale=[3.5, 0.7, 3.5],
                                                 comps=[renderer("Box", MAT + "Platform"),
                                                        {"type": "BoxCollider", "size": [1, 1, 1]}])]))
    course = node("%d_Parkour" % n, comps=[_keeper(names)], children=kids + obstacles)
    start = _back(a, b, 20)
    stake, win = [(300, 1200), (1200, 3500), (3000, 8000)][level]
    record = _record("Parkour", n, "Parkour", winCash=win + 200 * n, loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("Parkour", n, level, start, heading, record), course


# ---------------------------------------------------------------- street shows

def _street_show(n, level):
    a, b = STREET_SHOWS[n]
    heading = heading_of(a, b)
    length = _dist(a, b)
    ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    side = (uz, -ux)
    kids = [_checkpoint("Start", _back(a, b, 10), heading)]
    boxes = 10
    for i in range(boxes):
        t = 0.08 + 0.9 * i / boxes
        p = _lerp(a, b, t)
        lane = [-3.5, 3.5, 0][i % 3]
        at = (p[0] + side[0] * lane, p[1] + side[1] * lane)
        penalty = (i % 4 == 2) and level > 0 or (i == 5)
        tag = "antibox" if penalty else "pointbox"
        mat = MAT + ("PenaltyBox" if penalty else "PointBox")
        kids.append(node("%s%d" % ("PenaltyBox" if penalty else "PointBox", i), pos=[at[0], 0.8, at[1]],
                         rot=[0, heading, 0], scale=[1.6, 1.6, 1.6], tag=tag,
                         comps=[renderer("Box", mat), {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}]))
    course = node("%d_StreetShow" % n, comps=[_keeper(["Start"])], children=kids)
    required = [900, 1500, 2100][level]
    time = [45.0, 38.0, 32.0][level]
    stake, win = [(400, 1300), (1300, 3800), (3200, 8500)][level]
    record = _record("StreetShow", n, "StreetShow", time=time, requiredPointsToComplete=required,
                     winCash=win + 200 * n, loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("StreetShow", n, level, _back(a, b, 35), heading, record), course


# ---------------------------------------------------------------- drift extremes

def _drift_extreme(n, level):
    form, where = DRIFT_EXTREMES[n]
    stake, win = [(400, 1400), (1400, 4000), (3300, 9000)][level]
    if form == "square":
        cx, cz = where
        start = (cx, cz - 40)
        kids = [_checkpoint("Start", start, 0)]
        # Cones round the square show where to slide.
        for i in range(12):
            ang = i / 12 * 2 * math.pi
            kids.append(node("Cone%d" % i, pos=[cx + math.sin(ang) * 22, 0.45, cz + math.cos(ang) * 22],
                             scale=[0.6, 0.9, 0.6], comps=[renderer("Cylinder", MAT + "Cone")]))
        course = node("%d_DriftExtreme" % n, comps=[_keeper(["Start"])], children=kids)
        record = _record("DriftExtreme", n, "DriftExtreme", time=[60.0, 50.0, 45.0][level],
                         requiredPointsToComplete=[120, 220, 350][level], winCash=win + 200 * n,
                         loseCash=stake + 100 * n, cupReward=1 + level)
        return _marker("DriftExtreme", n, level, (cx, cz - 62), 0, record), course
    route = where
    names = ["Checkpoint%d" % i for i in range(len(route) + 1)]
    cps = [_checkpoint(names[i], p, heading_of(route[i - 1] if i else route[-1], p)) for i, p in enumerate(route)]
    cps.append(_checkpoint(names[-1], route[0], heading_of(route[-1], route[0])))
    course = node("%d_DriftExtreme" % n, comps=[_keeper(names)], children=cps)
    start = _back(route[0], route[1], 45)
    record = _record("DriftExtreme", n, "DriftExtreme", driftCheckpointMode=True,
                     requiredPointsToComplete=[40, 80, 130][level], winCash=win + 200 * n, loseCash=stake + 100 * n,
                     cupReward=1 + level)
    return _marker("DriftExtreme", n, level, start, heading_of(start, route[0]), record), course


# ---------------------------------------------------------------- speed cameras

def _speed_camera(n, level):
    (x, z), heading = SPEED_CAMERAS[n]
    required = [80, 95, 110][level] + 5 * (n % 4)
    win = [600, 1200, 2200][level] + 100 * n
    rad = math.radians(heading)
    side = (math.cos(rad), -math.sin(rad))
    record = _record("SpeedCamera", n, "SpeedCamera", cashReward=win, winCash=win, cupReward=1 + level)
    pole_at = [side[0] * 9.5, 0, side[1] * 9.5]
    return node("SpeedCamera%d" % n, pos=[x, 0, z], rot=[0, heading, 0], tag="speedCamera", comps=[
        {"type": "BoxCollider", "size": [16, 6, 3], "center": [0, 3, 0], "isTrigger": True},
        record, {"type": "SpeedCameraKeeper", "requiredSpeed": float(required)}], children=[
        trigger("Preview", [0, 4, -45], [24, 8, 70], tag="eventInfoTrigger"),
        node("Pole", pos=[pole_at[0], 2.5, pole_at[2]], scale=[0.25, 5, 0.25],
             comps=[renderer("Cylinder", MAT + "CameraPole")]),
        node("Head", pos=[pole_at[0], 5.2, pole_at[2]], scale=[0.8, 0.6, 1.2],
             comps=[renderer("Box", MAT + "CameraHead")]),
        node("Lens", pos=[pole_at[0], 5.2, pole_at[2] - 0.65], scale=[0.4, 0.4, 0.1],
             comps=[renderer("Cylinder", MAT + "CameraLens", cast=False)]),
        node("Sign", pos=[pole_at[0], 7, pole_at[2]],
             comps=[{"type": "EventIconRotator"}, {"type": "EventIconKeeper"}], children=[
                 node("Board", scale=[2.2, 2.2, 0.1], comps=[renderer("Cylinder", MAT + "SpeedSign", cast=False)])]),
    ])


# ---------------------------------------------------------------- shared templates

def _materials():
    m = cw.write_material
    for kind, c in KIND_COLOURS.items():
        m(MAT + "Ring" + kind, "Emissive", colors={"_Color": c}, floats={"_Intensity": 1.2})
        m(MAT + "Beacon" + kind, "UnlitTransparent", colors={"_Color": c[:3] + [0.55]})
        m(MAT + "Icon" + kind, "Emissive", colors={"_Color": c}, floats={"_Intensity": 1.6})
    m(MAT + "Gate", "UnlitTransparent", colors={"_Color": [0, 1, 1, 0.35]})
    m(MAT + "GatePost", "Standard", colors={"_Color": [0.12, 0.13, 0.16, 1]}, floats={"_Glossiness": 0.4})
    m(MAT + "Kicker", "Standard", colors={"_Color": [0.95, 0.75, 0.1, 1]}, floats={"_Glossiness": 0.3})
    m(MAT + "HammerArm", "Standard", colors={"_Color": [0.25, 0.26, 0.3, 1]}, floats={"_Glossiness": 0.5})
    m(MAT + "HammerHead", "Standard", colors={"_Color": [0.85, 0.15, 0.12, 1]}, floats={"_Glossiness": 0.4})
    m(MAT + "Platform", "Standard", colors={"_Color": [0.55, 0.35, 0.95, 1]}, floats={"_Glossiness": 0.3})
    m(MAT + "PointBox", "Emissive", colors={"_Color": [0.2, 0.85, 0.35, 1]}, floats={"_Intensity": 0.7})
    m(MAT + "PenaltyBox", "Emissive", colors={"_Color": [0.95, 0.2, 0.15, 1]}, floats={"_Intensity": 0.7})
    m(MAT + "Cone", "Emissive", colors={"_Color": [1.0, 0.45, 0.05, 1]}, floats={"_Intensity": 0.5})
    m(MAT + "CameraPole", "Standard", colors={"_Color": [0.5, 0.52, 0.55, 1]}, floats={"_Glossiness": 0.6})
    m(MAT + "CameraHead", "Standard", colors={"_Color": [0.15, 0.15, 0.17, 1]}, floats={"_Glossiness": 0.5})
    m(MAT + "CameraLens", "Emissive", colors={"_Color": [1.0, 0.2, 0.15, 1]}, floats={"_Intensity": 1.5})
    m(MAT + "SpeedSign", "Emissive", colors={"_Color": [1, 1, 1, 1]}, floats={"_Intensity": 0.6})
    m(MAT + "Arrow", "Emissive", colors={"_Color": [1.0, 0.85, 0.2, 1]}, floats={"_Intensity": 1.2})
    m(MAT + "Barrier", "Standard", colors={"_Color": [0.9, 0.9, 0.92, 1]}, floats={"_Glossiness": 0.3})


def _gate(name, tag, colour):
    """The moving checkpoint: a trigger across the street with a glowing curtain between two posts."""
    return node(name, tag=tag, comps=[
        {"type": "BoxCollider", "size": [15, 9, 15], "center": [0, 4.5, 0], "isTrigger": True},
        {"type": "CheckpointRotator", "mainSprite": "@Curtain", "panelObject": "@Flash"}], children=[
        node("Curtain", pos=[0, 3.5, 0], scale=[14, 7, 0.1], comps=[renderer("Box", MAT + "Gate", cast=False)]),
        node("PostLeft", pos=[-7.3, 3.7, 0], scale=[0.5, 7.4, 0.5], comps=[renderer("Box", MAT + "GatePost")]),
        node("PostRight", pos=[7.3, 3.7, 0], scale=[0.5, 7.4, 0.5], comps=[renderer("Box", MAT + "GatePost")]),
        node("Beam", pos=[0, 7.5, 0], scale=[15.1, 0.5, 0.5], comps=[renderer("Box", MAT + "GatePost")]),
        # A passed gate flashes: a bright pane that shrinks away.
        node("Flash", pos=[0, 3.5, 0], scale=[0.01, 0.01, 0.01], comps=[
            renderer("Box", MAT + "Icon" + colour, cast=False),
            {"type": "TweenScale", "from": [16, 8, 0.12], "to": [0.01, 0.01, 0.01], "duration": 0.45,
             "easing": "easeOutQuad"}]),
    ])


def _shared_templates():
    cw.write_json(EV + "CheckpointCollider.json", _gate("CheckpointCollider", "checkpoint", "TimeTrial"))
    cw.write_json(EV + "CheckpointColliderParkour.json", _gate("CheckpointColliderParkour", "checkpoint", "Parkour"))
    cw.write_json(EV + "DriftCheckpoint.json", _gate("DriftCheckpoint", "checkpoint", "DriftExtreme"))
    cw.write_json("Misc/NavArrow.json", node("NavArrow", comps=[{"type": "NavArrow"}], children=[
        node("Shaft", pos=[0, 0, -0.4], scale=[0.25, 0.12, 1.1], comps=[renderer("Box", MAT + "Arrow", cast=False)]),
        node("Tip", pos=[0, 0, 0.35], rot=[0, 45, 0], scale=[0.6, 0.12, 0.6],
             comps=[renderer("Box", MAT + "Arrow", cast=False)])]))
    # The barrier shown round the parkour streets while one runs: low walls across the side streets.
    walls = []
    for i, (a, b) in enumerate(PARKOURS):
        for j, end in enumerate((a, b)):
            walls.append(node("Barrier%d_%d" % (i, j), pos=[end[0], 0.6, end[1]], rot=[0, heading_of(a, b) + 90, 0],
                              scale=[0.6, 1.2, 15], comps=[renderer("Box", MAT + "Barrier")]))
    cw.write_json("Misc/AllGatesLocked.json", node("AllGatesLocked", children=walls))
    for kind in KIND_COLOURS:
        cw.write_json(EV + "Icons/%s.json" % kind, node(kind + "Icon", comps=[{"type": "EventIconRotator"}], children=[
            node("Disc", scale=[2.6, 2.6, 0.12], rot=[90, 0, 0], comps=[renderer("Cylinder", MAT + "Icon" + kind, cast=False)]),
            node("Core", scale=[1.2, 1.2, 0.2], rot=[90, 0, 0], comps=[renderer("Cylinder", MAT + "SpeedSign", cast=False)])]))


def write_events(world):
    """Writes every challenge template; returns the level-0 time limits (for the notes and tests)."""
    _materials()
    _shared_templates()
    times = {}
    for level in range(LEVELS):
        starters = EV + "EventStarters/%d/" % level
        for n in range(len(TIME_TRIALS)):
            marker, course, time = _time_trial(n, level)
            cw.write_json(starters + "TimeTrial/%d.json" % n, marker)
            cw.write_json(EV + "%d/TimeTrials/%d_TimeTrial.json" % (level, n), course)
            times[("TimeTrial", n, level)] = time
        for n in range(len(PARKOURS)):
            marker, course = _parkour(n, level)
            cw.write_json(starters + "Parkour/%d.json" % n, marker)
            cw.write_json(EV + "%d/Parkours/%d_Parkour.json" % (level, n), course)
        for n in range(len(STREET_SHOWS)):
            marker, course = _street_show(n, level)
            cw.write_json(starters + "StreetShow/%d.json" % n, marker)
            cw.write_json(EV + "%d/StreetShows/%d_StreetShow.json" % (level, n), course)
        for n in range(len(DRIFT_EXTREMES)):
            marker, course = _drift_extreme(n, level)
            cw.write_json(starters + "DriftExtreme/%d.json" % n, marker)
            cw.write_json(EV + "%d/DriftExtremes/%d_DriftExtreme.json" % (level, n), course)
        for n in range(len(SPEED_CAMERAS)):
            cw.write_json(starters + "SpeedCamera/%d.json" % n, _speed_camera(n, level))
    return times
