"""The challenges of the worlds: marker templates of every slot at levels 0, 1 and 2
("Events/EventStarters/<level>/<kind>/<n>"), their courses ("Events/<level>/TimeTrials/<n>_TimeTrial",
"Parkours", "StreetShows", "DriftExtremes"), the checkpoint and arrow templates, the gate barrier,
the marker icons and the speed-camera signs. Each level is harder than the one before: a longer
route through more districts, less time for its length, more points, a higher stake and a bigger
win. Courses run on the city's street grid (tools/world/maps.py); every level-0 course turns, so
none is won by holding the gas, and each is drivable by the starter car.

The map scenes (Canyon, Coast) have challenges of their own fitted to their roads, under
"Events/<map>/EventStarters/..." and "Events/<map>/<level>/...", with level keys that begin with
the map's name (GamePlayManager.challengeKeyPrefix); the city keeps its bare keys.

`course_areas(world)` is the ground every course of a world is driven over: the props generator
keeps its hazards off it (tools/world/check_course_hazards.py checks the written scenes)."""
import functools
import math

import content as cw
import textures
from scene import heading_of, node, renderer, trigger

EV = "Events/"
MAT = EV + "Materials/"
LEVELS = 3

# The street grid of the city (maps.py): avenues run north-south at these x, streets east-west at these z.
G = [-375.0, -225.0, -75.0, 75.0, 225.0, 375.0]

KIND_COLOURS = {"TimeTrial": [0.2, 0.75, 1.0, 1], "Parkour": [0.65, 0.35, 1.0, 1], "StreetShow": [1.0, 0.55, 0.1, 1],
                "DriftExtreme": [1.0, 0.82, 0.15, 1], "SpeedCamera": [1.0, 0.25, 0.2, 1]}

# Time trials: where the marker stands, then per level the checkpoints in order and the laps (0: point
# to point). Every level-0 route turns, so holding the gas is not enough; levels 1 and 2 go further,
# into other districts.
TIME_TRIALS = [
    ((-75, -285), [([(-75, -225), (-75, -75), (-75, 75), (75, 75), (225, 75)], 0),
                   ([(-75, -225), (-75, -75), (-75, 75), (75, 75), (225, 75), (225, 225), (75, 225), (75, 440),
                     (75, 600)], 0),
                   ([(-75, -225), (-75, -75), (-75, 75), (75, 75), (225, 75), (375, 75), (375, -75), (650, -75),
                     (760, -75), (760, 60)], 0)]),
    ((-225, 15), [([(-225, 75), (-225, 225), (-375, 225), (-375, 75)], 2),
                  ([(-225, 75), (-225, 375), (-375, 375), (-375, 75)], 2),
                  ([(-225, 75), (-225, 375), (-440, 375), (-440, 75)], 3)]),
    ((15, -75), [([(75, -75), (225, -75), (225, 75), (225, 225), (375, 225)], 0),
                 ([(75, -75), (225, -75), (225, 75), (225, 225), (375, 225), (375, 375), (225, 375), (225, 440),
                   (-75, 440)], 0),
                 ([(75, -75), (225, -75), (225, 75), (225, 225), (375, 225), (440, 225), (440, -225),
                   (75, -225)], 0)]),
    ((-15, -225), [([(-75, -225), (-225, -225), (-225, -75), (-75, -75)], 3),
                   ([(-75, -225), (-225, -225), (-225, -375), (-375, -375), (-375, -75), (-75, -75)], 2),
                   ([(-75, -225), (-225, -225), (-225, -440), (-440, -440), (-440, -75), (-75, -75)], 2)]),
    # Out of the starting street into the port: a block south, up the ring and along the quay.
    ((165, -75), [([(225, -75), (375, -75), (375, -225), (440, -225), (440, -75), (650, -75), (760, -75),
                    (760, 60)], 0),
                  ([(225, -75), (375, -75), (375, -225), (440, -225), (440, -75), (650, -75), (760, -75),
                    (1050, -75)], 0),
                  ([(225, -75), (225, 75), (375, 75), (375, -225), (440, -225), (440, -75), (650, -75),
                    (760, -75), (760, 60)], 0)]),
    ((75, 165), [([(75, 225), (225, 225), (225, 440), (75, 440), (75, 600)], 0),
                 ([(75, 225), (225, 225), (225, 375), (375, 375), (375, 440), (75, 440), (75, 600)], 0),
                 ([(75, 225), (-75, 225), (-75, 75), (-225, 75), (-225, 440), (75, 440), (75, 600)], 0)]),
    ((375, 165), [([(375, 225), (375, 375), (225, 375), (225, 225)], 2),
                  ([(375, 225), (375, 440), (225, 440), (225, 225)], 2),
                  ([(375, 225), (375, 440), (75, 440), (75, 225)], 2)]),
]
# Parkours: a run through the streets with a corner at level 0; each level takes one more leg.
PARKOURS = [[(-375, -330), (-375, -225), (-225, -225), (-225, -375), (-75, -375)],
            [(-330, -375), (-75, -375), (-75, -225), (75, -225), (75, -375)],
            [(375, -330), (375, -225), (225, -225), (225, -75), (75, -75)],
            [(-330, 225), (-75, 225), (-75, 375), (-375, 375), (-375, 225)],
            [(-225, 170), (-225, 375), (-375, 375), (-375, 75), (-440, 75)]]
# Street shows: boxes along a route round a corner, point boxes on the lanes' outer halves and
# penalty boxes on the crown, so a car that holds its line scores nothing; one leg more per level.
STREET_SHOWS = [[(-75, 100), (-75, 225), (-225, 225), (-225, 375), (-75, 375)],
                [(150, -225), (375, -225), (375, -375), (225, -375), (225, -440)],
                [(-400, -225), (-225, -225), (-225, -375), (-75, -375), (-75, -440)],
                [(225, 120), (225, 375), (375, 375), (375, 225), (440, 225)]]
# Drift extremes: the clock form in an open square, the checkpoint form round a block (a bigger
# one at each level).
DRIFT_EXTREMES = [("square", (-150, -150)),
                  ("block", [[(75, -225), (225, -225), (225, -375), (75, -375)],
                             [(75, -225), (375, -225), (375, -375), (75, -375)],
                             [(75, -225), (375, -225), (375, -440), (75, -440)]]),
                  # On the airport apron, clear of the apron's own hammer course to the west.
    ("square", (150, 720)),
                  ("block", [[(-375, -75), (-225, -75), (-225, 75), (-375, 75)],
                             [(-375, -75), (-75, -75), (-75, 75), (-375, 75)],
                             [(-375, -75), (-75, -75), (-75, 225), (-375, 225)]])]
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


def _length(path):
    return sum(_dist(p, q) for p, q in zip(path, path[1:]))


def _turns(path):
    """How many corners the path turns: a corner (more than 60 degrees) counts one, a kink (more
    than 30) half and a turn back (more than 120) three."""
    n = 0.0
    for p, q, r in zip(path, path[1:], path[2:]):
        d = abs((heading_of(q, r) - heading_of(p, q) + 180) % 360 - 180)
        n += 3 if d > 120 else 1 if d > 60 else 0.5 if d > 30 else 0
    return n


def _along(path, d):
    """The point `d` metres along the polyline and the heading there."""
    for p, q in zip(path, path[1:]):
        seg = _dist(p, q)
        if d <= seg or q == path[-1]:
            t = min(1.0, d / seg) if seg else 0.0
            return _lerp(p, q, t), heading_of(p, q)
        d -= seg
    return path[-1], heading_of(path[-2], path[-1])


def _corner_distance(path, d):
    """Metres from `d` along the path to its nearest corner (a turn of more than 30 degrees; a
    winding road's gentle bends are not corners)."""
    best, run = 1e9, 0.0
    for p, q, r in zip(path, path[1:], path[2:]):
        run += _dist(p, q)
        if abs((heading_of(q, r) - heading_of(p, q) + 180) % 360 - 180) > 30:
            best = min(best, abs(run - d))
    return best


# ---------------------------------------------------------------- time trials

def _time_trial(n, level, start, route, laps):
    heading = heading_of(start, route[0])
    path = [start] + route * max(1, laps) + ([route[0]] if laps else [])
    length = _length(path)
    turns = _turns(path)
    # Straights at a brisk pace and a few seconds for every corner: tight at level 0 for the starter
    # car driven well, tighter at each level.
    speed = [15.0, 17.0, 19.0][level]
    per_turn = [3.0, 2.2, 1.6][level]
    time = round(length / speed + turns * per_turn + [10, 6, 4][level])
    cps = [_checkpoint("Checkpoint%d" % i, p, heading_of(route[i - 1] if i else start, p))
           for i, p in enumerate(route)]
    course = node("%d_TimeTrial" % n, comps=[_keeper(["Checkpoint%d" % i for i in range(len(route))])], children=cps)
    stake, win = [(500, 1500), (1500, 4000), (3500, 9000)][level]
    record = _record("TimeTrial", n, "TimeTrial", time=float(time), lap=laps, winCash=win + 250 * n,
                     loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("TimeTrial", n, level, start, heading, record), course, time


# ---------------------------------------------------------------- parkours

def _parkour(n, level, path):
    heading = heading_of(path[0], path[1])
    length = _length(path)
    kids, names = [], []
    steps = 5 + level
    for i in range(steps):
        p, h = _along(path, length * 0.98 * (i + 1) / steps)
        names.append("Checkpoint%d" % i)
        kids.append(_checkpoint(names[-1], p, h))
    obstacles = []
    for i in range(steps):
        # Between two checkpoints, on a straight (a car turning meets none): a kicker ramp to jump,
        # then a hammer swinging at the side and a platform sliding across the far lane.
        d = length * 0.98 * (i + 0.55) / steps
        if _corner_distance(path, d) < 30 or _corner_distance(path, d + length * 0.98 * 0.25 / steps) < 25:
            continue
        p, h = _along(path, d)
        rise = [0.6, 0.9, 1.2][level]
        kick = node("Kicker%d" % i, pos=[p[0], rise / 2 - 0.25, p[1]], rot=[-math.degrees(math.atan2(rise, 8)), h, 0],
                    scale=[7, 0.5, 8.5], comps=[renderer("Box", MAT + "Kicker"), {"type": "BoxCollider", "size": [1, 1, 1]}])
        obstacles.append(kick)
        q, h = _along(path, length * 0.98 * (i + 0.8) / steps)
        rad = math.radians(h)
        side = (math.cos(rad), -math.sin(rad))
        off = 5.5
        hammer_at = (q[0] + side[0] * off, q[1] + side[1] * off)
        obstacles.append(node("Hammer%d" % i, pos=[hammer_at[0], 7, hammer_at[1]], rot=[0, h, 0],
                              comps=[{"type": "HammerMover", "rotateZ": 50 + 10 * level}], children=[
                                  node("Arm", pos=[0, -3, 0], scale=[0.35, 6, 0.35],
                                       comps=[renderer("Box", MAT + "HammerArm")]),
                                  node("Head", pos=[0, -6.2, 0], scale=[2.4, 1.6, 1.6],
                                       comps=[renderer("Box", MAT + "HammerHead"),
                                              {"type": "BoxCollider", "size": [1, 1, 1]}])]))
        if level > 0 or i % 2 == 1:
            plat_at = (q[0] - side[0] * 4, q[1] - side[1] * 4)
            obstacles.append(node("Platform%d" % i, pos=[plat_at[0], 0.35, plat_at[1]], rot=[0, h, 0],
                                  comps=[{"type": "PlatformMover", "moveDistance": [3.0, 0, 0], "movingTime": 2.0}],
                                  children=[node("Deck", scale=[3.5, 0.7, 3.5],
                                                 comps=[renderer("Box", MAT + "Platform"),
                                                        {"type": "BoxCollider", "size": [1, 1, 1]}])]))
    course = node("%d_Parkour" % n, comps=[_keeper(names)], children=kids + obstacles)
    start = _back(path[0], path[1], 20)
    stake, win = [(300, 1200), (1200, 3500), (3000, 8000)][level]
    record = _record("Parkour", n, "Parkour", winCash=win + 200 * n, loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("Parkour", n, level, start, heading, record), course


# ---------------------------------------------------------------- street shows

def _street_show(n, level, path, lane=3.5):
    heading = heading_of(path[0], path[1])
    length = _length(path)
    kids = [_checkpoint("Start", _back(path[0], path[1], 10), heading)]
    boxes = [12, 15, 18][level]
    k = 0
    for i in range(boxes):
        d = 12 + (length - 20) * i / (boxes - 1)
        if _corner_distance(path, d) < 14:
            continue
        p, h = _along(path, d)
        rad = math.radians(h)
        side = (math.cos(rad), -math.sin(rad))
        off = lane if k % 2 else -lane
        at = (p[0] + side[0] * off, p[1] + side[1] * off)
        kids.append(node("PointBox%d" % k, pos=[at[0], 0.8, at[1]], rot=[0, h, 0], scale=[1.6, 1.6, 1.6],
                         tag="pointbox", comps=[renderer("Box", MAT + "PointBox"),
                                                {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}]))
        # On the crown, level with a point box (so a car weaving between point boxes passes it).
        if k % 3 == 1 or (level > 0 and k % 3 == 2):
            kids.append(node("PenaltyBox%d" % k, pos=[p[0], 0.8, p[1]], rot=[0, h, 0], scale=[1.6, 1.6, 1.6],
                             tag="antibox", comps=[renderer("Box", MAT + "PenaltyBox"),
                                                   {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}]))
        k += 1
    course = node("%d_StreetShow" % n, comps=[_keeper(["Start"])], children=kids)
    required = [900, 1500, 2100][level]
    time = [45.0, 40.0, 36.0][level] + 8 * level
    stake, win = [(400, 1300), (1300, 3800), (3200, 8500)][level]
    record = _record("StreetShow", n, "StreetShow", time=time, requiredPointsToComplete=required,
                     winCash=win + 200 * n, loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("StreetShow", n, level, _back(path[0], path[1], 35), heading, record), course


# ---------------------------------------------------------------- drift extremes

def _drift_square(n, level, centre, heading=0.0):
    stake, win = [(400, 1400), (1400, 4000), (3300, 9000)][level]
    cx, cz = centre
    rad = math.radians(heading)
    fwd = (math.sin(rad), math.cos(rad))
    start = (cx - fwd[0] * 40, cz - fwd[1] * 40)
    kids = [_checkpoint("Start", start, heading)]
    # Cones round the square show where to slide.
    for i in range(12):
        ang = i / 12 * 2 * math.pi
        kids.append(node("Cone%d" % i, pos=[cx + math.sin(ang) * 22, 0.45, cz + math.cos(ang) * 22],
                         scale=[0.6, 0.9, 0.6], comps=[renderer("Cylinder", MAT + "Cone")]))
    course = node("%d_DriftExtreme" % n, comps=[_keeper(["Start"])], children=kids)
    record = _record("DriftExtreme", n, "DriftExtreme", time=[60.0, 50.0, 45.0][level],
                     requiredPointsToComplete=[120, 220, 350][level], winCash=win + 200 * n,
                     loseCash=stake + 100 * n, cupReward=1 + level)
    return _marker("DriftExtreme", n, level, (cx - fwd[0] * 62, cz - fwd[1] * 62), heading, record), course


def _drift_block(n, level, route, closed=True, start=None):
    """The checkpoint form: round a block (`closed`, back to the first checkpoint) or along a road
    from `start`."""
    stake, win = [(400, 1400), (1400, 4000), (3300, 9000)][level]
    names = ["Checkpoint%d" % i for i in range(len(route) + closed)]
    cps = [_checkpoint(names[i], p, heading_of(route[i - 1] if i else (route[-1] if closed else _back(p, route[1], 10)), p))
           for i, p in enumerate(route)]
    if closed:
        cps.append(_checkpoint(names[-1], route[0], heading_of(route[-1], route[0])))
    course = node("%d_DriftExtreme" % n, comps=[_keeper(names)], children=cps)
    start = start or _back(route[0], route[1], 45)
    record = _record("DriftExtreme", n, "DriftExtreme", driftCheckpointMode=True,
                     requiredPointsToComplete=[40, 80, 130][level], winCash=win + 200 * n, loseCash=stake + 100 * n,
                     cupReward=1 + level)
    return _marker("DriftExtreme", n, level, start, heading_of(start, route[0]), record), course


def _drift_extreme(n, level):
    form, where = DRIFT_EXTREMES[n]
    if form == "square":
        return _drift_square(n, level, where)
    return _drift_block(n, level, where[level])


# ---------------------------------------------------------------- speed cameras

def _required_speed(n, level):
    return [80, 95, 110][level] + 5 * (n % 4)


def _speed_camera(n, level, where, heading):
    x, z = where
    required = _required_speed(n, level)
    win = [600, 1200, 2200][level] + 100 * n
    record = _record("SpeedCamera", n, "SpeedCamera", cashReward=win, winCash=win, cupReward=1 + level)
    # Beside the road on the right, in the camera's own frame (it is turned to face the traffic).
    pole_at = [9.5, 0, 0]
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
                 # The sign's picture: the required speed in a red ring over a camera.
                 node("Board", scale=[2.0, 3.0, 0.08],
                      comps=[renderer("Box", MAT + "SpeedSign%d" % required, cast=False)])]),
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
    for speed in sorted({_required_speed(n, level) for n in range(len(SPEED_CAMERAS)) for level in range(LEVELS)}):
        textures.speed_camera_sign(EV + "Textures/SpeedSign%d" % speed, speed)
        m(MAT + "SpeedSign%d" % speed, "Emissive", colors={"_Color": [1, 1, 1, 1]}, floats={"_Intensity": 0.9},
          textures={"_MainTex": EV + "Textures/SpeedSign%d" % speed})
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
    for i, path in enumerate(PARKOURS):
        for j, (end, toward) in enumerate(((path[0], path[1]), (path[-1], path[-2]))):
            walls.append(node("Barrier%d_%d" % (i, j), pos=[end[0], 0.6, end[1]], rot=[0, heading_of(end, toward) + 90, 0],
                              scale=[0.6, 1.2, 15], comps=[renderer("Box", MAT + "Barrier")]))
    cw.write_json("Misc/AllGatesLocked.json", node("AllGatesLocked", children=walls))
    for kind in KIND_COLOURS:
        cw.write_json(EV + "Icons/%s.json" % kind, node(kind + "Icon", comps=[{"type": "EventIconRotator"}], children=[
            node("Disc", scale=[2.6, 2.6, 0.12], rot=[90, 0, 0], comps=[renderer("Cylinder", MAT + "Icon" + kind, cast=False)]),
            node("Core", scale=[1.2, 1.2, 0.2], rot=[90, 0, 0], comps=[renderer("Cylinder", MAT + "SpeedSign", cast=False)])]))


def _write_level(root, level, kind, n, marker, course=None):
    """A marker under "<root>EventStarters/<level>/<kind>/<n>", its course under "<root><level>/<kind>s/"."""
    cw.write_json(root + "EventStarters/%d/%s/%d.json" % (level, kind, n), marker)
    if course is not None:
        cw.write_json(root + "%d/%ss/%d_%s.json" % (level, kind, n, kind), course)


def write_events(world):
    """Writes every challenge template of the city and the shared ones; returns the level-0 time
    limits (for the notes and tests)."""
    _materials()
    _shared_templates()
    times = {}
    for level in range(LEVELS):
        for n, (start, levels) in enumerate(TIME_TRIALS):
            route, laps = levels[level]
            marker, course, time = _time_trial(n, level, start, route, laps)
            _write_level(EV, level, "TimeTrial", n, marker, course)
            times[("TimeTrial", n, level)] = time
        for n, path in enumerate(PARKOURS):
            _write_level(EV, level, "Parkour", n, *_parkour(n, level, path[:3 + level]))
        for n, path in enumerate(STREET_SHOWS):
            _write_level(EV, level, "StreetShow", n, *_street_show(n, level, path[:3 + level]))
        for n in range(len(DRIFT_EXTREMES)):
            _write_level(EV, level, "DriftExtreme", n, *_drift_extreme(n, level))
        for n in range(len(SPEED_CAMERAS)):
            _write_level(EV, level, "SpeedCamera", n, _speed_camera(n, level, *SPEED_CAMERAS[n]))
    return times


# ---------------------------------------------------------------- the map scenes' own challenges

def _road_point(road, i, offset=0.0):
    """Point i of a road, moved `offset` metres to the right of its way."""
    pts = road.points
    a, b = pts[max(0, i - 1)], pts[min(len(pts) - 1, i + 1)]
    h = math.radians(heading_of(a, b))
    x, z = pts[i]
    return (x + math.cos(h) * offset, z - math.sin(h) * offset)


def _road_heading(road, i):
    pts = road.points
    return heading_of(pts[max(0, i - 1)], pts[min(len(pts) - 1, i + 1)])


def map_challenges(world):
    """A map's challenges, fitted to its road: {kind: [(plan per level, ...)]} in the shapes the
    builders take. Canyon: a time trial through the bends, a street show past the kicker, a drift
    square on the flat at the road's end. Coast: a slalom time trial across the lanes that comes
    back along the beach, a street show that leaves the road for the sand, a drift square on the
    beach."""
    road = max(world.roads, key=lambda r: r.length())
    p = functools.partial(_road_point, road)
    if world.name == "Canyon":
        bends = [p(i) for i in range(17, 40, 2)]
        return {
            "TimeTrial": [(p(15), [(bends[:5], 0), (bends, 0), (bends + [(0, 650), p(37), p(33), p(29)], 0)])],
            "StreetShow": [[[p(i) for i in range(29, 29 + 7 + 2 * level)] for level in range(LEVELS)]],
            # Slides through the last bends before the fence at the road's end; longer at each level.
            # (The marker stands on the road one point before the first checkpoint.)
            "DriftExtreme": [("run", [[p(i) for i in range(first - 1, 40, 2)] for first in (31, 23, 15)])],
            "SpeedCamera": [(p(6), _road_heading(road, 6)), (p(34), _road_heading(road, 34))],
        }
    if world.name == "Coast":
        # Gates on alternate sides of the crown, so the car crosses the lanes between them.
        slalom = [p(i, 10.0 if k % 2 else -10.0) for k, i in enumerate(range(16, 27, 2))]
        beach = [(120.0, -40.0), (-60.0, -40.0), (-220.0, -40.0)]
        far = [(130.0, -45.0), (-100.0, -45.0), (-300.0, -45.0), p(8)]
        end = p(36)
        show = [p(30), end, (end[0], -45.0), (380.0, -45.0), (380.0, 0.0)]
        return {
            "TimeTrial": [(p(14), [(slalom, 0), (slalom + beach, 0), (slalom + far, 0)])],
            "StreetShow": [[show[:3 + level] for level in range(LEVELS)]],
            "DriftExtreme": [("square", (-500.0, -45.0), 180.0)],
            "SpeedCamera": [(p(6), _road_heading(road, 6)), (p(23), _road_heading(road, 23))],
        }
    return {}


def map_paths(world):
    """Where a map's markers and courses are, and the prefix of its level keys (GamePlayManager)."""
    return {"eventStartersPath": EV + world.name + "/EventStarters/", "coursesPath": EV + world.name + "/",
            "challengeKeyPrefix": world.name}


def write_map_events(world):
    """Every level of a map's own challenges, under "Events/<map>/"."""
    root = EV + world.name + "/"
    plan = map_challenges(world)
    for level in range(LEVELS):
        for n, (start, levels) in enumerate(plan.get("TimeTrial", [])):
            route, laps = levels[level]
            marker, course, _ = _time_trial(n, level, start, route, laps)
            _write_level(root, level, "TimeTrial", n, marker, course)
        for n, paths in enumerate(plan.get("StreetShow", [])):
            _write_level(root, level, "StreetShow", n, *_street_show(n, level, paths[level]))
        for n, (form, *where) in enumerate(plan.get("DriftExtreme", [])):
            if form == "square":
                _write_level(root, level, "DriftExtreme", n, *_drift_square(n, level, *where))
            else:
                run = where[0][level]
                _write_level(root, level, "DriftExtreme", n, *_drift_block(n, level, run[1:], closed=False,
                                                                              start=run[0]))
        for n, (where, heading) in enumerate(plan.get("SpeedCamera", [])):
            _write_level(root, level, "SpeedCamera", n, _speed_camera(n, level, where, heading))


def course_areas(world):
    """The ground every course of a world runs over, at every level: (polyline, half width) pairs;
    a drift square is one point with the square's run-out as its radius."""
    areas = []
    if world.name == "Freeroam":
        for start, levels in TIME_TRIALS:
            for route, laps in levels:
                areas.append(([start] + route + ([route[0]] if laps else []), 12.0))
        for path in PARKOURS + STREET_SHOWS:
            areas.append((path, 12.0))
        for form, where in DRIFT_EXTREMES:
            if form == "square":
                areas.append(([where], SQUARE_RUN_OUT))
            else:
                for route in where:
                    areas.append((route + [route[0]], 12.0))
        return areas
    plan = map_challenges(world)
    for start, levels in plan.get("TimeTrial", []):
        for route, laps in levels:
            areas.append(([start] + route, 14.0))
    for paths in plan.get("StreetShow", []):
        areas += [(path, 12.0) for path in paths]
    for form, *where in plan.get("DriftExtreme", []):
        if form == "square":
            areas.append(([where[0]], SQUARE_RUN_OUT))
        else:
            areas += [(route, 14.0) for route in where[0]]
    return areas


# A drift square's cones stand 22 m out; a slide runs on beyond them.
SQUARE_RUN_OUT = 45.0


def in_course(world, x, z, margin=0.0, areas=None):
    """Whether (x, z) lies on the ground of any course of the world."""
    for path, half in areas if areas is not None else course_areas(world):
        if len(path) == 1:
            if _dist(path[0], (x, z)) <= half + margin:
                return True
            continue
        for a, b in zip(path, path[1:]):
            vx, vz = b[0] - a[0], b[1] - a[1]
            t = max(0.0, min(1.0, ((x - a[0]) * vx + (z - a[1]) * vz) / ((vx * vx + vz * vz) or 1.0)))
            if _dist((a[0] + vx * t, a[1] + vz * t), (x, z)) <= half + margin:
                return True
    return False
