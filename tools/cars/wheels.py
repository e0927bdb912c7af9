"""Rims and tyres. Every wheel part is built around its anchor: the axle along x, the outer face
towards -x (the right-hand anchors turn their parts 180 degrees). Rims are drawn at the size of
tyre step "040" and scaled (1, s, s) by the car build; tyres keep scale 1 and the car's anchor
scale sizes both."""

import math

from content import mesh, node, write_json

RIM = "CarMaterials/rim"
CHROME = "CarMaterials/chrome"
DISC = "CarMaterials/brake_disc"
DARK = "CarMaterials/trim"
RUBBER = "Wheels/Materials/rubber"
TREAD = "Wheels/Materials/tread"
LETTERS = "Wheels/Materials/sidewall_letters"

TYRE_RADIUS = 0.33
TYRE_WIDTH = 0.24
RIM_RADIUS = 0.25  # at scale 1
FACE_X = -0.135     # plane of the spokes


def radial(angle_deg, radius, x):
    a = math.radians(angle_deg)
    return (x, radius * math.cos(a), radius * math.sin(a))


def ring(prefix, material, radius, x, count, radial_size, width, fill=1.08):
    """A polygonal ring of tangential boxes: rim lips, tread, sidewall letters."""
    parts = []
    length = 2 * math.pi * radius / count * fill
    for i in range(count):
        ang = 360.0 * i / count
        parts.append(mesh(f"{prefix}{i}", "Box", radial(ang, radius, x), (width, radial_size, length), material, (ang, 0, 0),
                          cast=False))
    return parts


def spoke(name, angle, r0, r1, width, depth=0.024, x=FACE_X, material=RIM, twist=0.0):
    rc = (r0 + r1) / 2
    size = (depth, r1 - r0, width)
    if twist == 0.0:
        return mesh(name, "Box", radial(angle, rc, x), size, material, (angle, 0, 0), cast=False)
    # The twist turns the spoke about its own radial axis: a child turned in its parent's frame.
    return node(name, pos=radial(angle, rc, x), rot=(angle, 0, 0),
                children=[mesh("Blade", "Box", (0, 0, 0), size, material, (0, twist, 0), cast=False)])


def hub(radius=0.07, cap=CHROME, lugs=5, lug_radius=0.045):
    parts = [mesh("Hub", "Wheel", (FACE_X - 0.005, 0, 0), (0.04, radius * 2, radius * 2), RIM, cast=False),
             mesh("Cap", "Sphere", (FACE_X - 0.025, 0, 0), (0.03, radius * 1.1, radius * 1.1), cap, cast=False)]
    for i in range(lugs):
        parts.append(mesh(f"Lug{i}", "Wheel", radial(90 + 360.0 * i / lugs, lug_radius, FACE_X - 0.03), (0.02, 0.018, 0.018),
                          CHROME, cast=False))
    return parts


def disc():
    return [mesh("BrakeDisc", "Wheel", (-0.07, 0, 0), (0.02, 0.37, 0.37), DISC, cast=False),
            mesh("DiscHat", "Wheel", (-0.085, 0, 0), (0.03, 0.16, 0.16), DARK, cast=False)]


def lip(radius=RIM_RADIUS, material=RIM, count=16, width=0.045):
    return ring("Lip", material, radius - 0.012, FACE_X + 0.005, count, 0.026, width)


# --- the designs ---

def five_spoke():
    p = [spoke(f"Spoke{i}", 72 * i, 0.06, 0.24, 0.065) for i in range(5)]
    return p + lip() + hub()


def mesh_ten():
    p = [spoke(f"SpokeA{i}", 36 * i + 8, 0.06, 0.24, 0.022) for i in range(10)]
    p += [spoke(f"SpokeB{i}", 36 * i - 8, 0.06, 0.24, 0.022, x=FACE_X + 0.012) for i in range(10)]
    return p + lip(count=20) + hub(lugs=4)


def split_six():
    p = []
    for i in range(6):
        for side, off in (("L", -7), ("R", 7)):
            p.append(spoke(f"Spoke{i}{side}", 60 * i + off, 0.07, 0.24, 0.03))
    return p + lip() + hub(lugs=6)


def turbine():
    p = [spoke(f"Blade{i}", 30 * i, 0.06, 0.235, 0.05, twist=28.0) for i in range(12)]
    return p + lip(material=CHROME, count=20) + hub(radius=0.08, lugs=5)


def steelie():
    p = [mesh("Face", "Wheel", (FACE_X + 0.008, 0, 0), (0.012, 0.47, 0.47), RIM, cast=False)]
    p += [mesh(f"Hole{i}", "Wheel", radial(45 * i + 22.5, 0.155, FACE_X - 0.0), (0.014, 0.055, 0.055), DARK, cast=False)
          for i in range(8)]
    p += ring("Bead", RIM, 0.228, FACE_X - 0.004, 18, 0.02, 0.03)
    return p + hub(radius=0.085, cap=RIM, lugs=5)


def deep_dish():
    p = [spoke(f"Spoke{i}", 60 * i, 0.06, 0.17, 0.05, x=FACE_X + 0.03) for i in range(6)]
    p += ring("Dish", CHROME, 0.205, FACE_X + 0.01, 18, 0.07, 0.05)
    return p + lip(material=CHROME) + hub(lugs=6)


def twin_seven():
    p = []
    for i in range(7):
        a = 360.0 * i / 7
        p.append(spoke(f"Spoke{i}A", a - 5, 0.065, 0.24, 0.026))
        p.append(spoke(f"Spoke{i}B", a + 5, 0.065, 0.24, 0.026))
    return p + lip(count=21) + hub(lugs=5)


def star_three():
    p = [spoke(f"Wide{i}", 120 * i, 0.06, 0.24, 0.09) for i in range(3)]
    p += [spoke(f"Thin{i}", 120 * i + 60, 0.06, 0.24, 0.03, x=FACE_X + 0.01) for i in range(3)]
    return p + lip() + hub(radius=0.08, lugs=3)


def rally_cross():
    p = [spoke(f"Spoke{i}", 90 * i + 45, 0.06, 0.24, 0.05) for i in range(4)]
    p += ring("Inner", RIM, 0.12, FACE_X, 12, 0.022, 0.026)
    return p + lip() + hub(lugs=4)


RIMS = [
    ("010", "Classic Five", 0, five_spoke),
    ("020", "Mesh Ten", 1800, mesh_ten),
    ("030", "Split Six", 2400, split_six),
    ("040", "Turbine", 5200, turbine),
    ("050", "Steelie", 600, steelie),
    ("060", "Deep Dish", 3600, deep_dish),
    ("070", "Twin Seven", 3000, twin_seven),
    ("080", "Star Three", 4400, star_three),
    ("090", "Rally Cross", 1500, rally_cross),
]

# Tyre steps: "010" goes with the largest rim (scale 1.21), "070" with the smallest (0.75).
TYRES = [
    ("010", "Street 30", 1.21, 1.06),
    ("020", "Street 35", 1.17, 1.04),
    ("030", "Sport 40", 1.09, 1.02),
    ("040", "Sport 45", 1.0, 1.0),
    ("050", "Touring 55", 0.9, 0.98),
    ("060", "All Terrain 65", 0.8, 1.0),
    ("070", "Balloon 75", 0.75, 1.02),
]


def carcass_half_width(radius, width):
    """Half the carcass's width at a distance from the axle (the torus is round in section)."""
    d = radius / (TYRE_RADIUS * 2) - 0.35
    if abs(d) >= 0.15:
        return 0.0
    return math.sqrt(0.15 * 0.15 - d * d) * width / 0.3


def part_properties(part_no, price, name):
    return {"type": "PartProperties", "partNo": part_no, "price": price, "name": name}


def write_rims():
    for rim_id, name, price, build in RIMS:
        children = disc() + build()
        write_json(f"Wheels/Rims/{rim_id}.json",
                   node(rim_id, comps=[part_properties(rim_id, price, name)], children=children))


def write_tyres():
    for tyre_id, name, rim_scale, width_factor in TYRES:
        width = TYRE_WIDTH * width_factor
        parts = [mesh("Carcass", "Torus", (0, 0, 0), (TYRE_RADIUS * 2, width / 0.3, TYRE_RADIUS * 2), RUBBER, (0, 0, 90))]
        chunky = tyre_id in ("060", "070")
        # Tread blocks reach from inside the carcass to a little above it.
        top = TYRE_RADIUS + (0.018 if chunky else 0.004)
        bottom = 0.305
        parts += ring("Tread", TREAD, (top + bottom) / 2, 0, 16 if chunky else 22, top - bottom,
                      width * (0.72 if chunky else 0.62), fill=0.6 if chunky else 0.72)
        # Raised letters on the outer sidewall just outside the matching rim.
        letter_radius = RIM_RADIUS * rim_scale + 0.022
        half = carcass_half_width(letter_radius, width)
        if half > 0.02:
            parts += ring("Letter", LETTERS, letter_radius, -(half + 0.003), 10, 0.012, 0.008, fill=0.45)
        write_json(f"Wheels/Tires/Standard/{tyre_id}_Tire.json",
                   node(f"{tyre_id}_Tire", comps=[part_properties(tyre_id, 0, name)], children=parts))
