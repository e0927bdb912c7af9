"""Car bodies from primitive shapes. Each car is a handful of numbers (length, width, wheelbase,
heights of fender, belt and roof, where the glass starts and ends) plus a style that adds the
details that tell the cars apart. Everything is built in the car's own frame: y up, z forward,
the ground at y = 0 and the wheels standing on it."""

import math

from content import box, mesh, node
from shapes import Mesh
from shell import Shell

BODY = "CarMaterials/carpaint_main"
HOOD = "CarMaterials/carpaint_hood"
ROOF = "CarMaterials/carpaint_roof"
SPOILER = "CarMaterials/carpaint_spoiler"
WINDSHIELD = "CarMaterials/carpaint_windows"
SIDE_GLASS = "CarMaterials/carpaint_windows_sideback"
CALIPER = "CarMaterials/caliper"
TRIM = "CarMaterials/trim"
CHROME = "CarMaterials/chrome"
INTERIOR = "CarMaterials/interior"
HEADLAMP = "CarMaterials/headlamp"
INDICATOR = "CarMaterials/indicator"
REVERSE = "CarMaterials/reverse_lamp"
PLATE = "CarMaterials/plate"

WHEEL_RADIUS = 0.345  # tyre with tread at anchor scale 1
TYRE_WIDTH = 0.24


class Geometry:
    def __init__(self, car):
        g = car["body"]
        self.car = car
        self.style = car["style"]
        self.L, self.W = g["L"], g["W"]
        self.ws = g["ws"]
        self.rear_wx = g.get("rear_wx", 1.0)
        self.R = WHEEL_RADIUS * self.ws
        self.zF, self.zB = self.L / 2, -self.L / 2
        self.zfa = self.zF - g["fo"]
        self.zra = self.zfa - g["wb"]
        self.clr = g["clr"]
        self.yF = g.get("yF", self.R * 1.55)
        self.yB = g["yB"]
        self.hood_rise = g.get("hood_rise", 0.0)
        self.nose_drop = g.get("nose_drop", 0.06)
        self.deck_rise = g.get("deck_rise", 0.0)
        self.yR = g["yR"]
        self.zWs, self.zRf, self.zRr, self.zRw = g["zWs"], g["zRf"], g["zRr"], g["zRw"]
        self.gw = g.get("gw", 0.84) * self.W / 2  # half width of the greenhouse
        self.extras = set(car.get("extras", ()))
        self.spoiler = car.get("spoiler", "none")
        self.brake = "BrakeLightMaterials/" + car["id"]
        # Wheel anchors: the tyre's outer face flush with the body side.
        fx = self.W / 2 - TYRE_WIDTH * self.ws / 2 - 0.01
        rx = self.W / 2 - TYRE_WIDTH * self.ws * self.rear_wx / 2 - 0.01 + g.get("rear_track_out", 0.0)
        self.wheels = [(-fx, self.R, self.zfa), (fx, self.R, self.zfa), (-rx, self.R, self.zra), (rx, self.R, self.zra)]
        self.lights = {"head": [], "brake": [], "back": [], "reverse": [], "indicator": []}

    def hood_top(self):
        return self.yB + self.hood_rise

    def deck_top(self):
        return self.yB + self.deck_rise


def sym(prefix, material, x0, x1, y0, y1, z0, z1):
    """A pair of boxes mirrored about x = 0 (x0, x1 on the right-hand side)."""
    return [box(prefix + "L", material, -x1, -x0, y0, y1, z0, z1), box(prefix + "R", material, x0, x1, y0, y1, z0, z1)]


def cabin(g):
    """Seats, dash and wheel, seen through the tinted glass."""
    parts = []
    floor = g.yB - 0.22
    zmid = (g.zRf + g.zRr) / 2
    parts.append(box("Dash", INTERIOR, -g.gw + 0.05, g.gw - 0.05, floor, g.yB + 0.1, g.zRf - 0.05, g.zWs - 0.1))
    seat_z = zmid - 0.05 if g.style not in ("van",) else g.zRf - 0.55
    for side, x in (("L", -g.gw * 0.48), ("R", g.gw * 0.48)):
        parts.append(box("Seat" + side, INTERIOR, x - 0.19, x + 0.19, floor, floor + 0.2, seat_z - 0.05, seat_z + 0.4))
        back = min(0.6, g.yR - 0.12 - (floor + 0.15))  # low roofs get low seats
        parts.append(mesh("SeatBack" + side, "Box", (x, floor + 0.15 + back / 2, seat_z - 0.1), (0.36, back, 0.1), INTERIOR,
                          (-12, 0, 0)))
    parts.append(mesh("SteeringWheel", "Torus", (-g.gw * 0.48, g.yB + 0.12, g.zRf - 0.15), (0.34, 0.12, 0.34), TRIM,
                      (-65, 0, 0)))
    if g.style in ("sedan", "suv", "van", "hatch", "rally"):
        rear = g.zRr + 0.05
        parts.append(box("RearBench", INTERIOR, -g.gw + 0.08, g.gw - 0.08, floor, floor + 0.2, rear, rear + 0.42))
        parts.append(box("RearBenchBack", INTERIOR, -g.gw + 0.08, g.gw - 0.08, floor + 0.2, min(floor + 0.7, g.yR - 0.1), rear - 0.02,
                         rear + 0.08))
    return parts


def lights(g, sh, m):
    """Lamps, grille and plates laid on the shell's ends; fills g.lights with the flares' places."""
    style = g.style
    round_head = style in ("van", "muscle", "rally")
    yh = g.yB - 0.09 if style != "super" else g.yB - 0.05
    xh = g.W / 2 - (0.22 if not round_head else 0.2)
    hw = 0.3 if not round_head else 0.19
    zf = g.zF - 0.005
    for s in (-1, 1):
        g.lights["head"].append((s * xh, yh, zf + 0.05))
        g.lights["indicator"].append((s * (g.W / 2 - 0.1), yh - 0.1, zf + 0.04))
    if round_head:
        sh.end_patch(m, TRIM, xh, yh, hw / 2 + 0.025, hw / 2 + 0.025, True, 2.0, mirror=True, lift=0.003, nu=10, nv=6)
        sh.end_patch(m, HEADLAMP, xh, yh, hw / 2, hw / 2, True, 2.0, mirror=True, lift=0.008, nu=10, nv=6)
    else:
        sh.end_patch(m, TRIM, xh, yh, hw / 2 + 0.02, 0.07, True, 5.0, mirror=True, lift=0.003)
        sh.end_patch(m, HEADLAMP, xh + 0.01, yh, hw / 2 - 0.01, 0.05, True, 5.0, mirror=True, lift=0.007)
    if style == "muscle":
        sh.end_patch(m, HEADLAMP, xh - 0.22, yh, 0.075, 0.075, True, 2.0, mirror=True, lift=0.008, nu=8, nv=6)
    sh.end_patch(m, INDICATOR, g.W / 2 - 0.12, yh - 0.1, 0.05, 0.025, True, 4.0, mirror=True, lift=0.006, nu=4, nv=2)
    gw = xh * 2 - hw - 0.12
    if style in ("suv", "pickup"):
        sh.end_patch(m, TRIM, 0, yh - 0.02, gw / 2, 0.1, True, 6.0, lift=0.004, nu=8)
        for i in range(3):
            sh.end_patch(m, CHROME, 0, yh - 0.08 + i * 0.07, gw / 2 - 0.02, 0.011, True, 8.0, lift=0.009, nu=8, nv=1)
    elif style == "super":
        sh.end_patch(m, TRIM, 0, g.clr + 0.16, g.W / 2 - 0.3, 0.07, True, 4.0, lift=0.004, nu=10)
    else:
        sh.end_patch(m, TRIM, 0, yh - 0.005, gw / 2, 0.055, True, 5.0, lift=0.004, nu=8)
        sh.end_patch(m, CHROME, 0, yh - 0.005, gw / 2 - 0.015, 0.008, True, 8.0, lift=0.008, nu=8, nv=1)
        sh.end_patch(m, TRIM, 0, g.clr + 0.15, gw / 2 + 0.05, 0.05, True, 5.0, lift=0.004, nu=8)
    sh.end_patch(m, PLATE, 0, g.clr + 0.17, 0.2, 0.05, True, 10.0, lift=0.012, nu=2, nv=1)

    # Rear: tail (brake) lamps, reverse lamps, indicators, plate.
    zb = g.zB + 0.005
    yt = (g.yB - 0.08) if style not in ("pickup", "suv", "van") else g.yB - 0.02
    xt = g.W / 2 - 0.2
    if style in ("super", "coupe"):
        sh.end_patch(m, g.brake, 0, yt, g.W / 2 - 0.15, 0.02, False, 8.0, lift=0.006, nu=12, nv=1)
    if style in ("van", "suv", "pickup"):
        xt = g.W / 2 - 0.12
        sh.end_patch(m, g.brake, xt, yt - 0.04, 0.07, 0.14, False, 6.0, mirror=True, lift=0.006, nu=3, nv=6)
    else:
        sh.end_patch(m, TRIM, xt, yt, 0.17, 0.065, False, 5.0, mirror=True, lift=0.003)
        sh.end_patch(m, g.brake, xt, yt, 0.15, 0.05, False, 2.0 if style == "muscle" else 5.0, mirror=True, lift=0.007)
    for s in (-1, 1):
        g.lights["brake"].append((s * xt, yt, zb - 0.05))
        g.lights["back"].append((s * xt, yt, zb - 0.05))
        g.lights["indicator"].append((s * (xt - 0.02), yt - 0.1, zb - 0.05))
        g.lights["reverse"].append((s * 0.35, g.clr + 0.12, zb - 0.05))
    sh.end_patch(m, INDICATOR, xt - 0.02, yt - 0.1, 0.05, 0.02, False, 4.0, mirror=True, lift=0.006, nu=4, nv=1)
    sh.end_patch(m, REVERSE, 0.35, g.clr + 0.12, 0.05, 0.025, False, 4.0, mirror=True, lift=0.006, nu=4, nv=1)
    sh.end_patch(m, PLATE, 0, g.yF + 0.015, 0.2, 0.055, False, 10.0, lift=0.012, nu=2, nv=1)


def exhausts(g):
    style = g.style
    count = {"muscle": 2, "super": 4, "coupe": 2, "rally": 1, "sedan": 2}.get(style, 1)
    xs = {1: [0.45], 2: [-0.45, 0.45], 4: [-0.2, -0.08, 0.08, 0.2]}[count]
    if style == "van":
        xs = [-0.4]
    r = 0.09 if style in ("muscle", "rally") else 0.075
    return [mesh(f"Exhaust{i}", "Cylinder", (x, g.clr + 0.05, g.zB - 0.03), (r, 0.2, r), CHROME, (90, 0, 0), cast=False)
            for i, x in enumerate(xs)]


def mirrors(g):
    parts = []
    y = g.yB + 0.1
    for side, s in (("L", -1), ("R", 1)):
        x = s * (g.W / 2 + 0.05)
        parts.append(mesh("Mirror" + side, "Box", (x, y, g.zWs - 0.08), (0.11, 0.08, 0.12), BODY))
        parts.append(mesh("MirrorStalk" + side, "Box", (x - s * 0.06, y - 0.02, g.zWs - 0.06), (0.06, 0.02, 0.03), TRIM))
    return parts


def door_handles(g, sh, m):
    z = sh.seams()[0] - 0.12
    sh.side_patch(m, CHROME, z - 0.13, z, g.yB - 0.085, g.yB - 0.055, lift=0.008, nu=2)


def spoiler(g):
    kind = g.spoiler
    parts = []
    deck = g.deck_top()
    if kind == "lip":
        parts.append(box("Spoiler", SPOILER, -g.W / 2 + 0.12, g.W / 2 - 0.12, deck, deck + 0.05, g.zB + 0.06, g.zB + 0.2))
    elif kind in ("wing", "big"):
        h = 0.22 if kind == "wing" else 0.36
        chord = 0.26 if kind == "wing" else 0.34
        span = g.W - (0.2 if kind == "wing" else 0.08)
        z = g.zB + 0.18 + chord / 2
        parts.append(mesh("Spoiler", "Box", (0, deck + h, z), (span, 0.035, chord), SPOILER, (-6, 0, 0)))
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("SpoilerPlate" + side, SPOILER, s * span / 2 - 0.012, s * span / 2 + 0.012, deck + h - 0.08, deck + h + 0.05,
                             z - chord / 2 - 0.02, z + chord / 2))
            parts.append(box("SpoilerStrut" + side, TRIM, s * span * 0.3 - 0.015, s * span * 0.3 + 0.015, deck - 0.02, deck + h,
                             z - 0.04, z + 0.04))
    elif kind == "roof":
        parts.append(mesh("Spoiler", "Box", (0, g.yR + 0.02, g.zRr - 0.12), (g.gw * 2 + 0.04, 0.04, 0.24), SPOILER, (-8, 0, 0)))
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("SpoilerPlate" + side, SPOILER, s * (g.gw + 0.02) - 0.012, s * (g.gw + 0.02) + 0.012, g.yR - 0.05, g.yR + 0.05,
                             g.zRr - 0.24, g.zRr))
    elif kind == "tailgate":
        parts.append(box("Spoiler", SPOILER, -g.W / 2 + 0.05, g.W / 2 - 0.05, g.yB + 0.1, g.yB + 0.16, g.zB + 0.02, g.zB + 0.08))
    return parts


def extras(g, sh, m):
    parts = []
    e = g.extras
    top = g.hood_top()
    if "hood_scoop" in e:
        z = (g.zWs + g.zF) / 2 + 0.05
        top = sh.top_y(0.0, z)
        parts.append(box("HoodScoop", HOOD, -0.3, 0.3, top - 0.02, top + 0.09, z - 0.35, z + 0.3))
        parts.append(box("HoodScoopMouth", TRIM, -0.25, 0.25, top + 0.01, top + 0.07, z + 0.29, z + 0.31))
    if "hood_vents" in e:
        sh.top_patch(m, TRIM, 0.3, 0.55, g.zWs + 0.22, g.zWs + 0.55, mirror=True, nu=2)
    if "roof_scoop" in e:
        parts.append(box("RoofScoop", ROOF, -0.16, 0.16, g.yR + 0.04, g.yR + 0.12, g.zRf - 0.45, g.zRf - 0.05))
        parts.append(box("RoofScoopMouth", TRIM, -0.13, 0.13, g.yR + 0.06, g.yR + 0.11, g.zRf - 0.06, g.zRf - 0.04))
    if "roof_rails" in e:
        for side, s in (("L", -1), ("R", 1)):
            x = s * (g.gw - 0.08)
            parts.append(box("RoofRail" + side, TRIM, x - 0.025, x + 0.025, g.yR + 0.05, g.yR + 0.1, g.zRr + 0.05, g.zRf - 0.1))
        for i, z in enumerate((g.zRf - 0.35, g.zRr + 0.35)):
            parts.append(box(f"RoofBar{i}", CHROME, -g.gw + 0.08, g.gw - 0.08, g.yR + 0.09, g.yR + 0.115, z - 0.02, z + 0.02))
    if "light_pod" in e:
        for i, x in enumerate((-0.45, -0.15, 0.15, 0.45)):
            parts.append(mesh(f"RallyLamp{i}", "Cylinder", (x, g.yB - 0.02, g.zF + 0.03), (0.15, 0.06, 0.15), HEADLAMP, (90, 0, 0),
                              cast=False))
            parts.append(mesh(f"RallyLampPot{i}", "Cylinder", (x, g.yB - 0.02, g.zF - 0.01), (0.17, 0.05, 0.17), TRIM, (90, 0, 0)))
    if "fender_flares" in e:
        fender_flares(g, sh, m, TRIM if g.style in ("suv", "rally", "pickup") else BODY)
    if "mud_flaps" in e:
        for i, (x, y, z) in enumerate(g.wheels):
            parts.append(box(f"MudFlap{i}", TRIM, x - 0.11, x + 0.11, 0.1, g.yF - 0.05, z - g.R - 0.1, z - g.R - 0.08))
    if "bull_bar" in e:
        parts.append(box("BullBarTop", CHROME, -g.W / 2 + 0.25, g.W / 2 - 0.25, g.yF + 0.05, g.yF + 0.09, g.zF + 0.08, g.zF + 0.12))
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("BullBarPost" + side, CHROME, s * (g.W / 2 - 0.3) - 0.02, s * (g.W / 2 - 0.3) + 0.02, g.clr + 0.05, g.yF + 0.09,
                             g.zF + 0.06, g.zF + 0.12))
    if "side_intakes" in e:
        sh.side_patch(m, TRIM, g.zRr - 0.35, g.zRr + 0.05, g.yF - 0.06, g.yB - 0.04, nu=4, nv=2)
    if "engine_slats" in e:
        for i in range(5):
            z = g.zRw - 0.15 - i * 0.14
            sh.top_patch(m, TRIM, 0.0, g.gw - 0.05, z - 0.03, z + 0.03, mirror=True, nu=3, nv=1)
    if "diffuser" in e:
        for i, x in enumerate((-0.5, -0.25, 0, 0.25, 0.5)):
            parts.append(box(f"DiffuserFin{i}", TRIM, x - 0.01, x + 0.01, g.clr - 0.01, g.clr + 0.1, g.zB + 0.01, g.zB + 0.35))
    if "spare_wheel" in e:
        parts.append(mesh("SpareTyre", "Torus", (0, g.yB - 0.05, g.zB - 0.1), (0.62, 0.7, 0.62), "Wheels/Materials/rubber", (90, 0, 0)))
        parts.append(mesh("SpareCover", "Cylinder", (0, g.yB - 0.05, g.zB - 0.12), (0.44, 0.2, 0.44), BODY, (90, 0, 0)))
    if "racing_stripes" in e:
        sh.top_patch(m, ROOF, 0.09, 0.23, g.zWs + 0.05, g.zF - 0.12, lift=0.003, nv=10, mirror=True)
    if "bed" in e:
        zf_bed, zr_bed = sh.bed[1], sh.bed[0]
        parts += sym("BedRail", TRIM, g.W / 2 - 0.085, g.W / 2 - 0.005, sh.wall_top - 0.005, sh.wall_top + 0.02, zr_bed,
                     zf_bed)
    if "van_slider" in e:
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("SliderTrack" + side, TRIM, s * g.W / 2 - 0.005, s * g.W / 2 + 0.008, g.yB - 0.02, g.yB + 0.0,
                             g.zRr + 0.1, g.zRf - 0.6))
    return parts


def calipers(g):
    """Four calipers (front-left, front-right, rear-left, rear-right), each at its wheel centre with
    the block drawn towards the outer side; the right-hand ones are mirrored in x."""
    out = []
    for i, (x, y, z) in enumerate(g.wheels):
        s = g.ws
        block = mesh("Block", "Box", (-0.112 * s * (g.rear_wx if i >= 2 else 1), 0.095 * s, -0.095 * s),
                     (0.028 * s, 0.07 * s, 0.13 * s), CALIPER, (-45, 0, 0), cast=False)
        name = ["CaliperFL", "CaliperFR", "CaliperRL", "CaliperRR"][i]
        out.append(node(name, pos=(x, y, z), scale=(-1, 1, 1) if x > 0 else None, tag="caliper", children=[block]))
    return out


def wheel_anchors(g):
    names = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]
    out = []
    for i, (x, y, z) in enumerate(g.wheels):
        sx = g.ws * (g.rear_wx if i >= 2 else 1.0)
        out.append(node(names[i], pos=(x, y, z), scale=(sx, g.ws, g.ws)))
    return out


def fender_flares(g, sh, m, material):
    """Flares that follow each arch round the top of its wheel, standing out of the side."""
    w = g.W / 2
    for za, ra in zip(sh.axles, sh.arch_r):
        prof = [(w - 0.03, ra + 0.075), (w + 0.035, ra + 0.065), (w + 0.05, ra + 0.015), (w + 0.02, ra - 0.004)]
        rows = []
        for k in range(13):
            a = math.radians(180.0 * k / 12)
            rows.append([(x, g.R + r * math.sin(a), za + r * math.cos(a)) for x, r in prof])
        m.grid(rows, lambda i, j: material, mirror=True)


_SHELLS = {}


def shell_parts(g):
    """The body shell, its glass and what lies on them, written once per car as two meshes."""
    cid = g.car["id"]
    sh = Shell(g)
    if cid not in _SHELLS:
        m, glass = Mesh(), Mesh()
        sh.build_body(m)
        sh.build_glasshouse(m, glass)
        lights(g, sh, m)
        door_handles(g, sh, m)
        extra_parts = extras(g, sh, m)
        m.write(f"CarMeshes/{cid}_Body")
        glass.write(f"CarMeshes/{cid}_Glass")
        _SHELLS[cid] = (dict(g.lights), extra_parts, m.tris + glass.tris)
    lamps, extra_parts, _ = _SHELLS[cid]
    g.lights = {k: list(v) for k, v in lamps.items()}
    shell = node("Shell", comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{cid}_Body"}])
    glass = node("Glass", comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{cid}_Glass", "castShadows": False}])
    return [shell, glass] + extra_parts, sh


def body(g):
    """All body meshes of the car (no wheels, calipers or lights' flares)."""
    parts, sh = shell_parts(g)
    return parts + cabin(g) + exhausts(g) + mirrors(g) + spoiler(g)
