"""Car bodies from primitive shapes. Each car is a handful of numbers (length, width, wheelbase,
heights of fender, belt and roof, where the glass starts and ends) plus a style that adds the
details that tell the cars apart. Everything is built in the car's own frame: y up, z forward,
the ground at y = 0 and the wheels standing on it."""

import math

from content import beam, box, mesh, node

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


def lower_body(g):
    parts = []
    gap = g.R + 0.05
    core = g.W / 2 - TYRE_WIDTH * g.ws * max(1.0, g.rear_wx) - 0.05
    parts.append(box("Floor", BODY, -core, core, g.clr, g.yF, g.zB + 0.12, g.zF - 0.12))
    parts.append(box("FrontFascia", BODY, -g.W / 2 + 0.03, g.W / 2 - 0.03, g.clr + 0.05, g.yF, g.zfa + gap, g.zF - 0.03))
    parts.append(box("RearFascia", BODY, -g.W / 2 + 0.03, g.W / 2 - 0.03, g.clr + 0.05, g.yF, g.zB + 0.03, g.zra - gap))
    parts.append(box("SideSkirts", BODY, -g.W / 2, g.W / 2, g.clr, g.yF, g.zra + gap, g.zfa - gap))
    # Bumper lips and rocker trims in dark plastic.
    parts.append(box("FrontLip", TRIM, -g.W / 2 + 0.06, g.W / 2 - 0.06, g.clr - 0.02, g.clr + 0.06, g.zfa + gap, g.zF + 0.01))
    parts.append(box("RearLip", TRIM, -g.W / 2 + 0.06, g.W / 2 - 0.06, g.clr - 0.02, g.clr + 0.06, g.zB - 0.01, g.zra - gap))
    parts += sym("Rocker", TRIM, g.W / 2 - 0.02, g.W / 2 + 0.012, g.clr - 0.01, g.clr + 0.07, g.zra + gap, g.zfa - gap)
    return parts


def upper_body(g):
    parts = []
    rear_end = g.zB + 0.02
    if g.style == "pickup":
        rear_end = g.zRr - 0.1
    parts.append(box("Shoulder", BODY, -g.W / 2, g.W / 2, g.yF, g.yB, rear_end, g.zF - 0.02))
    # A soft nose: the front edge steps down towards the bumper.
    parts.append(mesh("Nose", "Wedge", (0, g.yB - 0.05 - g.nose_drop / 2, g.zF - 0.06), (g.W - 0.02, g.nose_drop + 0.1, 0.12),
                      BODY, (0, 180, 0)))
    # Hood: from the windshield to the nose, tilted down at the front.
    hood_len = g.zF - 0.1 - g.zWs
    if hood_len > 0.1:
        top = g.hood_top()
        pitch = math.degrees(math.atan2(g.nose_drop, hood_len))
        thick = max(0.06, top - g.yB + 0.06)
        parts.append(mesh("Hood", "Box", (0, top - thick / 2, (g.zWs + g.zF - 0.1) / 2), (g.W - 0.06, thick, hood_len), HOOD,
                          (pitch, 0, 0)))
        parts.append(box("HoodGap", TRIM, -g.W / 2 + 0.02, g.W / 2 - 0.02, g.yB - 0.012, g.yB + 0.004, g.zWs - 0.03, g.zWs + 0.01))
    # Rear deck (trunk lid or engine cover) behind the rear glass.
    if g.style not in ("pickup", "van", "suv", "hatch", "rally"):
        deck_len = g.zRw - (g.zB + 0.06)
        if deck_len > 0.1:
            top = g.deck_top()
            thick = max(0.06, top - g.yB + 0.06)
            parts.append(mesh("Deck", "Box", (0, top - thick / 2, (g.zRw + g.zB + 0.06) / 2), (g.W - 0.06, thick, deck_len), BODY,
                              (-2.0, 0, 0)))
    return parts


def greenhouse(g):
    parts = []
    base = g.hood_top() if g.hood_rise < 0.02 else g.yB + 0.02
    base = min(base, g.yB + 0.02)
    h = g.yR - base
    # Windshield, roof, side and rear glass, pillars.
    parts.append(mesh("Windshield", "Wedge", (0, base + h / 2, (g.zWs + g.zRf) / 2), (g.gw * 2, h, g.zWs - g.zRf), WINDSHIELD,
                      (0, 180, 0), cast=False))
    parts.append(box("SideGlass", SIDE_GLASS, -g.gw + 0.01, g.gw - 0.01, base, g.yR, g.zRr, g.zRf))
    if g.zRr - g.zRw > 0.05:
        parts.append(mesh("RearGlass", "Wedge", (0, base + h / 2, (g.zRr + g.zRw) / 2), (g.gw * 2, h, g.zRr - g.zRw), SIDE_GLASS,
                          cast=False))
    else:
        parts.append(box("RearGlass", SIDE_GLASS, -g.gw + 0.03, g.gw - 0.03, base + 0.05, g.yR - 0.03, g.zRr - 0.04, g.zRr))
    parts.append(box("Roof", ROOF, -g.gw - 0.005, g.gw + 0.005, g.yR, g.yR + 0.05, g.zRr - 0.02, g.zRf + 0.02))
    for side, s in (("L", -1), ("R", 1)):
        x = s * (g.gw + 0.004)
        parts.append(beam("APillar" + side, BODY, (x, base, g.zWs), (x, g.yR + 0.02, g.zRf), 0.05, 0.06))
        parts.append(beam("CPillar" + side, BODY, (x, g.yR + 0.02, g.zRr), (x, base, g.zRw), 0.05, 0.1 if g.style != "van" else 0.06))
        zb = g.zRf - (g.zRf - g.zRr) * (0.45 if g.style not in ("van", "suv") else 0.4)
        parts.append(box("BPillar" + side, BODY, x - 0.025, x + 0.025, base, g.yR + 0.02, zb - 0.05, zb + 0.05))
        if g.style in ("suv", "van", "sedan"):
            zc = g.zRr + (g.zRf - g.zRr) * 0.18
            parts.append(box("DPillar" + side, BODY, x - 0.025, x + 0.025, base, g.yR + 0.02, zc - 0.04, zc + 0.04))
        parts.append(box("Belt" + side, TRIM, x - 0.012 * s - 0.012, x - 0.012 * s + 0.012, base - 0.015, base + 0.01,
                         g.zRw, g.zWs))
    return parts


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


def lamp(name, material, x, y, z, w, h, round_lamp=False):
    if round_lamp:
        return mesh(name, "Cylinder", (x, y, z), (w, 0.05, w), material, (90, 0, 0), cast=False)
    return mesh(name, "Box", (x, y, z), (w, h, 0.05), material, cast=False)


def lights(g):
    parts = []
    style = g.style
    round_head = style in ("van", "muscle", "rally")
    yh = g.yB - 0.09 if style != "super" else g.yB - 0.05
    xh = g.W / 2 - (0.22 if not round_head else 0.2)
    hw = 0.3 if not round_head else 0.19
    zf = g.zF - 0.005
    for side, s in (("L", -1), ("R", 1)):
        parts.append(lamp("HeadLamp" + side, HEADLAMP, s * xh, yh, zf, hw, 0.1, round_head))
        g.lights["head"].append((s * xh, yh, zf + 0.05))
        if style == "muscle":
            parts.append(lamp("HeadLampInner" + side, HEADLAMP, s * (xh - 0.22), yh, zf, 0.15, 0.1, True))
        parts.append(lamp("FrontIndicator" + side, INDICATOR, s * (g.W / 2 - 0.1), yh - 0.1, zf - 0.01, 0.1, 0.05))
        g.lights["indicator"].append((s * (g.W / 2 - 0.1), yh - 0.1, zf + 0.04))
    # Grille between the lamps.
    gw = xh * 2 - hw - 0.12
    if style in ("suv", "pickup"):
        parts.append(box("Grille", TRIM, -gw / 2, gw / 2, yh - 0.12, yh + 0.08, zf - 0.03, zf + 0.01))
        for i in range(3):
            y = yh - 0.08 + i * 0.07
            parts.append(box(f"GrilleBar{i}", CHROME, -gw / 2, gw / 2, y - 0.01, y + 0.01, zf, zf + 0.015))
    elif style == "super":
        parts.append(box("Intake", TRIM, -g.W / 2 + 0.25, g.W / 2 - 0.25, g.clr + 0.06, g.clr + 0.2, zf - 0.03, zf + 0.01))
    else:
        parts.append(box("Grille", TRIM, -gw / 2, gw / 2, yh - 0.06, yh + 0.05, zf - 0.03, zf + 0.01))
        parts.append(box("LowerIntake", TRIM, -gw / 2 - 0.05, gw / 2 + 0.05, g.clr + 0.1, g.clr + 0.2, zf - 0.03, zf + 0.01))
    parts.append(box("FrontPlate", PLATE, -0.2, 0.2, g.clr + 0.12, g.clr + 0.22, zf + 0.005, zf + 0.02))

    # Rear: tail (brake) lamps, reverse lamps, indicators, plate.
    zb = g.zB + 0.005
    yt = (g.yB - 0.08) if style not in ("pickup", "suv", "van") else g.yB - 0.02
    xt = g.W / 2 - 0.2
    tw = 0.3
    if style in ("super", "coupe"):
        parts.append(lamp("TailBar", g.brake, 0, yt, zb, g.W - 0.3, 0.04))
    if style in ("van", "suv", "pickup"):
        # Tall lamps in the rear corners.
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("TailLamp" + side, g.brake, s * (g.W / 2 - 0.12) - 0.07, s * (g.W / 2 - 0.12) + 0.07, yt - 0.18, yt + 0.1,
                             zb - 0.05, zb))
        xt = g.W / 2 - 0.12
    else:
        for side, s in (("L", -1), ("R", 1)):
            parts.append(lamp("TailLamp" + side, g.brake, s * xt, yt, zb, tw, 0.1, style == "muscle"))
    for side, s in (("L", -1), ("R", 1)):
        g.lights["brake"].append((s * xt, yt, zb - 0.05))
        g.lights["back"].append((s * xt, yt, zb - 0.05))
        parts.append(lamp("RearIndicator" + side, INDICATOR, s * (xt - 0.02), yt - 0.1, zb, 0.1, 0.04))
        g.lights["indicator"].append((s * (xt - 0.02), yt - 0.1, zb - 0.05))
    for side, s in (("L", -1), ("R", 1)):
        parts.append(lamp("ReverseLamp" + side, REVERSE, s * 0.35, g.clr + 0.12, zb, 0.1, 0.05))
        g.lights["reverse"].append((s * 0.35, g.clr + 0.12, zb - 0.05))
    parts.append(box("RearPlate", PLATE, -0.2, 0.2, g.yF - 0.04, g.yF + 0.07, zb - 0.02, zb - 0.005))
    return parts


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


def door_seams(g):
    parts = []
    zs = [g.zWs - 0.06]
    zb = g.zRf - (g.zRf - g.zRr) * (0.45 if g.style not in ("van", "suv") else 0.4)
    if g.style in ("sedan", "suv", "van"):
        zs += [zb, g.zRr + 0.02]
    else:
        zs += [zb - 0.02 if g.style != "pickup" else g.zRr - 0.02]
    for i, z in enumerate(zs):
        parts += sym(f"DoorSeam{i}", TRIM, g.W / 2 - 0.004, g.W / 2 + 0.003, g.yF - 0.12, g.yB, z - 0.004, z + 0.004)
    for side, s in (("L", -1), ("R", 1)):
        parts.append(box("DoorHandle" + side, CHROME, s * g.W / 2 - 0.006, s * g.W / 2 + 0.006, g.yB - 0.08, g.yB - 0.05,
                         zs[0] - 0.25, zs[0] - 0.12))
    return parts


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


def extras(g):
    parts = []
    e = g.extras
    top = g.hood_top()
    if "hood_scoop" in e:
        z = (g.zWs + g.zF) / 2 + 0.05
        parts.append(box("HoodScoop", HOOD, -0.3, 0.3, top - 0.02, top + 0.09, z - 0.35, z + 0.3))
        parts.append(box("HoodScoopMouth", TRIM, -0.25, 0.25, top + 0.01, top + 0.07, z + 0.29, z + 0.31))
    if "hood_vents" in e:
        for i, s in enumerate((-1, 1)):
            parts.append(box(f"HoodVent{i}", TRIM, s * 0.42 - 0.14, s * 0.42 + 0.14, top - 0.01, top + 0.012, g.zWs + 0.25, g.zWs + 0.55))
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
        for i, (x, y, z) in enumerate(g.wheels):
            s = -1 if x < 0 else 1
            parts.append(box(f"FenderFlare{i}", TRIM if g.style in ("suv", "rally", "pickup") else BODY, s * g.W / 2 - 0.04, s * g.W / 2 + 0.05,
                             g.yF - 0.05, g.yF + 0.06, z - g.R - 0.08, z + g.R + 0.08))
    if "mud_flaps" in e:
        for i, (x, y, z) in enumerate(g.wheels):
            parts.append(box(f"MudFlap{i}", TRIM, x - 0.11, x + 0.11, 0.1, g.yF - 0.05, z - g.R - 0.1, z - g.R - 0.08))
    if "bull_bar" in e:
        parts.append(box("BullBarTop", CHROME, -g.W / 2 + 0.25, g.W / 2 - 0.25, g.yF + 0.05, g.yF + 0.09, g.zF + 0.08, g.zF + 0.12))
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("BullBarPost" + side, CHROME, s * (g.W / 2 - 0.3) - 0.02, s * (g.W / 2 - 0.3) + 0.02, g.clr + 0.05, g.yF + 0.09,
                             g.zF + 0.06, g.zF + 0.12))
    if "side_intakes" in e:
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("SideIntake" + side, TRIM, s * g.W / 2 - 0.01, s * g.W / 2 + 0.006, g.yF - 0.1, g.yB - 0.06,
                             g.zRr - 0.35, g.zRr + 0.05))
    if "engine_slats" in e:
        deck = g.deck_top()
        for i in range(5):
            z = g.zRw - 0.15 - i * 0.14
            parts.append(box(f"EngineSlat{i}", TRIM, -g.gw + 0.05, g.gw - 0.05, deck - 0.01, deck + 0.012, z - 0.03, z + 0.03))
    if "diffuser" in e:
        for i, x in enumerate((-0.5, -0.25, 0, 0.25, 0.5)):
            parts.append(box(f"DiffuserFin{i}", TRIM, x - 0.01, x + 0.01, g.clr - 0.01, g.clr + 0.1, g.zB + 0.01, g.zB + 0.35))
    if "spare_wheel" in e:
        parts.append(mesh("SpareTyre", "Torus", (0, g.yB - 0.05, g.zB - 0.1), (0.62, 0.7, 0.62), "Wheels/Materials/rubber", (90, 0, 0)))
        parts.append(mesh("SpareCover", "Cylinder", (0, g.yB - 0.05, g.zB - 0.12), (0.44, 0.2, 0.44), BODY, (90, 0, 0)))
    if "racing_stripes" in e:
        top = g.hood_top()
        for side, s in (("L", -1), ("R", 1)):
            parts.append(box("Stripe" + side, ROOF, s * 0.16 - 0.07, s * 0.16 + 0.07, top - 0.005, top + 0.004, g.zWs + 0.05, g.zF - 0.15))
    if "bed" in e:
        zf_bed, zr_bed = g.zRr - 0.1, g.zB + 0.02
        wall_top = g.yB + 0.08
        parts.append(box("BedFloor", TRIM, -g.W / 2 + 0.06, g.W / 2 - 0.06, g.yF - 0.02, g.yF + 0.04, zr_bed, zf_bed))
        parts += sym("BedSide", BODY, g.W / 2 - 0.06, g.W / 2, g.yF, wall_top, zr_bed, zf_bed)
        parts.append(box("BedFront", BODY, -g.W / 2, g.W / 2, g.yF, wall_top, zf_bed - 0.06, zf_bed))
        parts.append(box("Tailgate", BODY, -g.W / 2, g.W / 2, g.yF, wall_top, zr_bed, zr_bed + 0.06))
        parts += sym("BedRail", TRIM, g.W / 2 - 0.07, g.W / 2 + 0.005, wall_top, wall_top + 0.025, zr_bed, zf_bed)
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


def body(g):
    """All body meshes of the car (no wheels, calipers or lights' flares)."""
    parts = lower_body(g) + upper_body(g) + greenhouse(g) + cabin(g) + lights(g) + exhausts(g) + mirrors(g) + door_seams(g)
    parts += spoiler(g) + extras(g)
    return parts
