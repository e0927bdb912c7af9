"""Car bodies from primitive shapes. Each car is a handful of numbers (length, width, wheelbase,
heights of fender, belt and roof, where the glass starts and ends) plus a style that adds the
details that tell the cars apart. Everything is built in the car's own frame: y up, z forward,
the ground at y = 0 and the wheels standing on it."""

import math

import fittings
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
HEADLAMP_ROUND = "CarMaterials/headlamp_round"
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
    parts.append(node("SteeringWheel", pos=(-g.gw * 0.48, g.yB + 0.12, g.zRf - 0.15), rot=(-65, 0, 0),
                      comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{g.car['id']}_SteeringWheel"}]))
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
    if round_head:
        k, dy = sh.end_fit(xh, yh, hw / 2 + 0.025, hw / 2 + 0.025, True, 2.0)
        yh += dy
        sh.end_patch(m, TRIM, xh, yh, k * (hw / 2 + 0.025), k * (hw / 2 + 0.025), True, 2.0, mirror=True, lift=0.003, nu=8, nv=5)
        sh.end_patch(m, HEADLAMP_ROUND, xh, yh, k * hw / 2, k * hw / 2, True, 2.0, mirror=True, lift=0.008, nu=8, nv=5)
    else:
        k, dy = sh.end_fit(xh, yh, hw / 2 + 0.02, 0.07, True, 5.0)
        yh += dy
        sh.end_patch(m, TRIM, xh, yh, k * (hw / 2 + 0.02), k * 0.07, True, 5.0, mirror=True, lift=0.003)
        sh.end_patch(m, HEADLAMP, xh + 0.01 * k, yh, k * (hw / 2 - 0.01), k * 0.05, True, 5.0, mirror=True, lift=0.007)
    if style == "muscle":
        k, _ = sh.end_fit(xh - 0.22, yh, 0.09, 0.09, True, 2.0)
        sh.end_patch(m, TRIM, xh - 0.22, yh, k * 0.09, k * 0.09, True, 2.0, mirror=True, lift=0.003, nu=8, nv=6)
        sh.end_patch(m, HEADLAMP_ROUND, xh - 0.22, yh, k * 0.075, k * 0.075, True, 2.0, mirror=True, lift=0.008, nu=8, nv=6)
    for s in (-1, 1):
        g.lights["head"].append((s * xh, yh, zf + 0.05))
        g.lights["indicator"].append((s * (g.W / 2 - 0.1), yh - 0.1, zf + 0.04))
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
    if style == "pickup":
        # The open bed leaves only the tailgate behind it: the lamps stand on its outer corners.
        xt, yt = g.W / 2 - 0.13, g.yB - 0.16
        reach = sh.bed[0] - g.zB - 0.01
        sh.end_patch(m, TRIM, xt, yt, 0.08, 0.115, False, 6.0, mirror=True, lift=0.003, nu=3, nv=6, reach=reach)
        sh.end_patch(m, g.brake, xt, yt + 0.03, 0.065, 0.07, False, 6.0, mirror=True, lift=0.006, nu=3, nv=4, reach=reach)
        sh.end_patch(m, REVERSE, xt, yt - 0.075, 0.065, 0.025, False, 6.0, mirror=True, lift=0.006, nu=3, nv=1,
                     reach=reach)
    elif style in ("van", "suv"):
        xt = g.W / 2 - 0.14
        k, dy = sh.end_fit(xt, yt - 0.04, 0.085, 0.15, False, 6.0)
        yt += dy
        sh.end_patch(m, TRIM, xt, yt - 0.04, k * 0.085, k * 0.15, False, 6.0, mirror=True, lift=0.003, nu=3, nv=6)
        sh.end_patch(m, g.brake, xt, yt - 0.04, k * 0.07, k * 0.135, False, 6.0, mirror=True, lift=0.006, nu=3, nv=6)
    else:
        k, dy = sh.end_fit(xt, yt, 0.17, 0.065, False, 5.0)
        yt += dy
        sh.end_patch(m, TRIM, xt, yt, k * 0.17, k * 0.065, False, 5.0, mirror=True, lift=0.003)
        sh.end_patch(m, g.brake, xt, yt, k * 0.15, k * 0.05, False, 2.0 if style == "muscle" else 5.0, mirror=True, lift=0.007)
    for s in (-1, 1):
        g.lights["brake"].append((s * xt, yt, zb - 0.05))
        g.lights["back"].append((s * xt, yt, zb - 0.05))
        g.lights["indicator"].append((s * (xt - 0.02), yt - 0.1, zb - 0.05))
        g.lights["reverse"].append((s * 0.35, g.clr + 0.12, zb - 0.05))
    sh.end_patch(m, INDICATOR, xt - 0.02, yt - 0.1, 0.05, 0.02, False, 4.0, mirror=True, lift=0.006, nu=4, nv=1)
    sh.end_patch(m, REVERSE, 0.35, g.clr + 0.12, 0.05, 0.025, False, 4.0, mirror=True, lift=0.006, nu=4, nv=1)
    sh.end_patch(m, PLATE, 0, g.yF + 0.015, 0.2, 0.055, False, 10.0, lift=0.012, nu=2, nv=1)


def exhausts(g, x):
    style = g.style
    count = {"muscle": 2, "super": 4, "coupe": 2, "rally": 1, "sedan": 2}.get(style, 1)
    xs = {1: [0.45], 2: [-0.45, 0.45], 4: [-0.2, -0.08, 0.08, 0.2]}[count]
    if style == "van":
        xs = [-0.4]
    r = 0.045 if style in ("muscle", "rally") else 0.038
    for px in xs:
        fittings.exhaust_tip(x, px, g.clr + 0.05, g.zB - 0.03, r, CHROME, TRIM)


def steering_wheel(x):
    """A rim with three spokes in its own frame, round the y axis as the wheel turns (the race
    car's cockpit turns it with the steering)."""
    ring = []
    for k in range(13):
        a = 2 * math.pi * k / 12
        ring.append((0.17 * math.cos(a), 0.0, 0.17 * math.sin(a)))
    fittings.sweep(x, TRIM, ring, 0.018, sides=4, caps=False)
    for a in (90, 210, 330):
        r = math.radians(a)
        fittings.sweep(x, TRIM, [(0.0, 0.01, 0.0), (0.16 * math.cos(r), 0.0, 0.16 * math.sin(r))], 0.012, sides=4, caps=False)


def mirrors(g, x):
    for s in (-1, 1):
        fittings.mirror(x, g, BODY, CHROME, TRIM, s)


def door_handles(g, sh, m):
    z = sh.seams()[0] - 0.12
    sh.side_patch(m, CHROME, z - 0.13, z, g.yB - 0.085, g.yB - 0.055, lift=0.008, nu=2)


def roof_y(sh):
    """The height of the roof's skin at (x, z)."""
    def at(x, z):
        pts = sh.gh_section(z)
        x = abs(x)
        best = pts[-1][1]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if (x0 - x) * (x1 - x) <= 0 and x1 != x0:
                best = y0 + (x - x0) * (y1 - y0) / (x1 - x0)
        return best
    return at


def spoiler(g, sh, x):
    kind = g.spoiler
    deck = g.deck_top()
    if kind == "lip":
        fittings.ducktail(x, g, sh, SPOILER, g.zB + 0.22, g.zB + 0.05, 0.055, g.W / 2 - 0.14)
    elif kind in ("wing", "big"):
        h = 0.22 if kind == "wing" else 0.36
        chord = 0.26 if kind == "wing" else 0.34
        span = g.W - (0.2 if kind == "wing" else 0.08)
        fittings.wing(x, g, sh, SPOILER, TRIM, deck, h, chord, span, g.zB + 0.18 + chord)
    elif kind == "roof":
        fittings.roof_wing(x, g, sh, SPOILER, roof_y(sh))
    elif kind == "tailgate":
        fittings.ducktail(x, g, sh, SPOILER, g.zB + 0.12, g.zB + 0.02, 0.06, g.W / 2 - 0.05)
    return kind != "none"


def extras(g, sh, m, x):
    """The catalogue's extras: patches laid on the shell (m) and fitted parts (x)."""
    e = g.extras
    if "hood_scoop" in e:
        z = (g.zWs + g.zF) / 2 + 0.05
        fittings.scoop(x, lambda px, pz: sh.top_y(px, pz), HOOD, TRIM, 0.3, z - 0.35, z + 0.3, 0.1)
    if "hood_vents" in e:
        sh.top_patch(m, TRIM, 0.3, 0.55, g.zWs + 0.22, g.zWs + 0.55, mirror=True, nu=2)
    if "roof_scoop" in e:
        fittings.scoop(x, roof_y(sh), ROOF, TRIM, 0.16, g.zRf - 0.45, g.zRf - 0.05, 0.08)
    if "roof_rails" in e:
        ry = roof_y(sh)
        rx = g.gw - 0.08
        z0, z1 = g.zRr + 0.05, g.zRf - 0.1
        path = [(rx, ry(rx, z0) - 0.01, z0 - 0.02), (rx, ry(rx, z0) + 0.06, z0 + 0.06),
                (rx, ry(rx, z1) + 0.06, z1 - 0.06), (rx, ry(rx, z1) - 0.01, z1 + 0.02)]
        fittings.sweep(x, TRIM, path, 1.0, section=fittings.superellipse(0.022, 0.02, n=8, p=2.6), mirror=True)
        for z in (g.zRf - 0.35, g.zRr + 0.35):
            y = max(ry(rx, z), ry(0, z)) + 0.095
            fittings.sweep(x, CHROME, [(-rx + 0.02, y, z), (0.0, y + 0.005, z), (rx - 0.02, y, z)], 0.016, sides=8)
    if "light_pod" in e:
        fittings.sweep(x, TRIM, [(-0.58, g.yB - 0.09, g.zF + 0.03), (0.58, g.yB - 0.09, g.zF + 0.03)], 0.015, sides=6)
        for px in (-0.45, -0.15, 0.15, 0.45):
            fittings.light_pot(x, px, g.yB - 0.02, g.zF + 0.06, TRIM, CHROME, HEADLAMP_ROUND)
    if "fender_flares" in e:
        fender_flares(g, sh, m, TRIM if g.style in ("suv", "rally", "pickup") else BODY)
    if "mud_flaps" in e:
        for (wx, wy, wz) in g.wheels:
            fittings.mud_flap(x, wx, wz - g.R - 0.08, g.yF - 0.05, TRIM)
    if "bull_bar" in e:
        bx = g.W / 2 - 0.3
        z = g.zF + 0.1
        lo, hi = g.clr + 0.05, g.yF + 0.07
        hoop = [(-bx, lo, z - 0.02), (-bx, hi - 0.1, z), (-bx + 0.04, hi - 0.02, z + 0.01), (-bx + 0.12, hi, z + 0.015),
                (0.0, hi + 0.01, z + 0.02), (bx - 0.12, hi, z + 0.015), (bx - 0.04, hi - 0.02, z + 0.01), (bx, hi - 0.1, z),
                (bx, lo, z - 0.02)]
        fittings.sweep(x, CHROME, hoop, 0.024, sides=8)
        fittings.sweep(x, CHROME, [(-bx, lo + 0.12, z - 0.01), (0.0, lo + 0.12, z + 0.01), (bx, lo + 0.12, z - 0.01)], 0.018,
                       sides=8)
        for s in (-1, 1):
            fittings.sweep(x, CHROME, [(s * bx, lo + 0.05, z - 0.02), (s * bx, lo + 0.05, g.zF - 0.1)], 0.018, sides=6)
    if "side_intakes" in e:
        sh.side_patch(m, TRIM, g.zRr - 0.35, g.zRr + 0.05, g.yF - 0.06, g.yB - 0.04, nu=4, nv=2)
    if "engine_slats" in e:
        for i in range(5):
            z = g.zRw - 0.15 - i * 0.14
            sh.top_patch(m, TRIM, 0.0, g.gw - 0.05, z - 0.03, z + 0.03, mirror=True, nu=3, nv=1)
    if "diffuser" in e:
        y0 = g.clr - 0.01
        fittings.slab(x, TRIM, [(-0.62, y0, g.zB + 0.4), (0.62, y0, g.zB + 0.4), (0.62, y0 + 0.12, g.zB + 0.01),
                                (-0.62, y0 + 0.12, g.zB + 0.01)], (0.0, 0.012, 0.0))
        for px in (-0.5, -0.25, 0, 0.25, 0.5):
            fittings.slab(x, TRIM, [(px, y0, g.zB + 0.4), (px, y0 + 0.12, g.zB + 0.01), (px, y0 - 0.04, g.zB + 0.02),
                                    (px, y0 - 0.02, g.zB + 0.3)], (0.016, 0.0, 0.0))
    if "spare_wheel" in e:
        fittings.spare_wheel(x, 0, g.yB - 0.05, g.zB + 0.005, "Wheels/Materials/rubber", BODY)
    if "racing_stripes" in e:
        sh.top_patch(m, ROOF, 0.09, 0.23, g.zWs + 0.05, g.zF - 0.12, lift=0.003, nv=10, mirror=True)
    if "bed" in e:
        zf_bed, zr_bed = sh.bed[1], sh.bed[0]
        rx = g.W / 2 - 0.045
        fittings.sweep(x, TRIM, [(rx, sh.wall_top + 0.005, zr_bed - 0.04), (rx, sh.wall_top + 0.005, zf_bed)], 1.0,
                       section=fittings.rounded_rect(0.042, 0.014, 0.01, 2), mirror=True)
    if "van_slider" in e:
        fittings.sweep(x, TRIM, [(g.W / 2 + 0.004, g.yB - 0.01, g.zRr + 0.1), (g.W / 2 + 0.004, g.yB - 0.01, g.zRf - 0.6)], 1.0,
                       section=fittings.rounded_rect(0.008, 0.011, 0.004, 1), mirror=True)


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
        for k in range(10):
            a = math.radians(180.0 * k / 9)
            rows.append([(x, g.R + r * math.sin(a), za + r * math.cos(a)) for x, r in prof])
        m.grid(rows, lambda i, j: material, mirror=True)


_SHELLS = {}


def shell_parts(g):
    """The body shell, its glass, its spoiler and its fitted extras, written once per car."""
    cid = g.car["id"]
    sh = Shell(g)
    if cid not in _SHELLS:
        m, glass, fitted, wing_mesh = Mesh(), Mesh(), Mesh(), Mesh()
        sh.build_body(m)
        sh.build_glasshouse(m, glass)
        lights(g, sh, m)
        door_handles(g, sh, m)
        extras(g, sh, m, fitted)
        mirrors(g, fitted)
        wheel_mesh = Mesh()
        steering_wheel(wheel_mesh)
        wheel_mesh.write(f"CarMeshes/{cid}_SteeringWheel")
        exhausts(g, fitted)
        has_wing = spoiler(g, sh, wing_mesh)
        m.write(f"CarMeshes/{cid}_Body")
        glass.write(f"CarMeshes/{cid}_Glass")
        fitted.write(f"CarMeshes/{cid}_Extras")
        if has_wing:
            wing_mesh.write(f"CarMeshes/{cid}_Spoiler")
        _SHELLS[cid] = (dict(g.lights), has_wing, m.tris + glass.tris + fitted.tris + wing_mesh.tris + wheel_mesh.tris)
    lamps, has_wing, _ = _SHELLS[cid]
    g.lights = {k: list(v) for k, v in lamps.items()}
    parts = [node("Shell", comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{cid}_Body"}]),
             node("Glass", comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{cid}_Glass", "castShadows": False}]),
             node("Extras", comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{cid}_Extras"}])]
    if has_wing:
        parts.append(node("Spoiler", comps=[{"type": "MeshRenderer", "mesh": f"CarMeshes/{cid}_Spoiler"}]))
    return parts, sh


def body(g):
    """All body meshes of the car (no wheels, calipers or lights' flares)."""
    parts, sh = shell_parts(g)
    return parts + cabin(g)
