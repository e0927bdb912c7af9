"""Rims and tyres. Every wheel part is built around its anchor: the axle along x, the outer face
towards -x (the right-hand anchors turn their parts 180 degrees). Rims are drawn at the size of
tyre step "040" and scaled (1, s, s) by the car build; tyres keep scale 1 and the car's anchor
scale sizes both."""

import math

from content import node, write_json
from shapes import Mesh, cross, grid_normals, norm, prism, sub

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


def facing(pts, away):
    """The grid's normals turned to point away from `away(p)` (a point they face from)."""
    out = []
    for row, nrow in zip(pts, grid_normals(pts)):
        r = []
        for p, n in zip(row, nrow):
            q = away(p)
            if (n[0] * (p[0] - q[0]) + n[1] * (p[1] - q[1]) + n[2] * (p[2] - q[2])) < 0:
                n = (-n[0], -n[1], -n[2])
            r.append(n)
        out.append(r)
    return out


def turn(m, profile, segments, material_of, away, a0=0.0, a1=360.0):
    """A surface of revolution about the axle: profile [(x, r)], normals facing away from away(p)."""
    pts = []
    for k in range(segments + 1):
        a = math.radians(a0 + (a1 - a0) * k / segments)
        pts.append([(x, r * math.cos(a), r * math.sin(a)) for x, r in profile])
    m.grid(pts, material_of, normals=facing(pts, away))


def from_axle(p):
    return (p[0], 0.0, 0.0)


def from_outside(p):
    return (p[0] - 1.0, p[1], p[2])


def spoke(m, a0, a1, r0, r1, w0, w1, material=RIM, x0=FACE_X - 0.018, x1=FACE_X + 0.002, depth=0.03):
    """A spoke from the hub (angle a0, radius r0, half width w0) to the rim (a1, r1, w1); its face
    slopes from x0 at the hub to x1 at the rim, `depth` deep."""
    def corner(a, r, w, side, x):
        t = math.radians(a)
        c, s = math.cos(t), math.sin(t)
        return (x, r * c - side * w * s, r * s + side * w * c)

    front = [corner(a0, r0, w0, -1, x0), corner(a1, r1, w1, -1, x1), corner(a1, r1, w1, 1, x1), corner(a0, r0, w0, 1, x0)]
    back = [(p[0] + depth, p[1], p[2]) for p in front]
    n = norm(cross(sub(front[1], front[0]), sub(front[3], front[0])))
    if n[0] > 0:
        n = (-n[0], -n[1], -n[2])
    m.quad(material, *front, n, n, n, n)
    for k in range(4):
        a, b = front[k], front[(k + 1) % 4]
        c, d = back[(k + 1) % 4], back[k]
        mid = ((a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
        ctr = (sum(p[1] for p in front) / 4, sum(p[2] for p in front) / 4)
        e = sub(b, a)
        side = norm((0.0, e[2], -e[1])) if abs(e[1]) + abs(e[2]) > 1e-9 else (0.0, 1.0, 0.0)
        if side[1] * (mid[0] - ctr[0]) + side[2] * (mid[1] - ctr[1]) < 0:
            side = (0.0, -side[1], -side[2])
        m.quad(material, a, b, c, d, side, side, side, side)


def barrel(m, lip=RIM, radius=RIM_RADIUS, dish=0.0):
    """The rim's lip (seen from outside) and barrel (seen from within, between the spokes)."""
    f = FACE_X
    turn(m, [(f + 0.004, radius - 0.02 - dish), (f - 0.008, radius - 0.004), (f - 0.004, radius + 0.008), (f + 0.012, radius + 0.01)],
         24, lambda k, j: lip, from_axle)
    turn(m, [(f + 0.01, radius - 0.02 - dish), (f + 0.04, radius - 0.025), (0.11, radius - 0.025)], 24, lambda k, j: RIM,
         from_outside)


def hub(m, radius=0.075, cap=CHROME, lugs=5, lug_radius=0.048):
    f = FACE_X
    turn(m, [(f - 0.03, 0.0), (f - 0.03, radius * 0.45), (f - 0.022, radius * 0.75), (f - 0.012, radius), (f + 0.01, radius)],
         16, lambda k, j: cap if j < 1 else RIM, from_axle)
    for i in range(lugs):
        a = math.radians(90 + 360.0 * i / lugs)
        cy, cz = lug_radius * math.cos(a), lug_radius * math.sin(a)
        ring = [(cy + 0.011 * math.cos(math.pi * q / 3), cz + 0.011 * math.sin(math.pi * q / 3)) for q in range(6)]
        prism(m, CHROME, ring, f - 0.04, f - 0.02)


def disc(m):
    turn(m, [(-0.07, 0.075), (-0.07, 0.185)], 20, lambda k, j: DISC, from_outside)
    turn(m, [(-0.095, 0.0), (-0.095, 0.08), (-0.075, 0.08)], 12, lambda k, j: DARK, from_axle)


# --- the designs ---

def five_spoke(m):
    for i in range(5):
        spoke(m, 72 * i, 72 * i, 0.06, 0.235, 0.032, 0.05)
    barrel(m)
    hub(m)


def mesh_ten(m):
    for i in range(10):
        spoke(m, 36 * i, 36 * i + 24, 0.06, 0.235, 0.01, 0.012, x0=FACE_X - 0.012)
        spoke(m, 36 * i, 36 * i - 24, 0.06, 0.235, 0.01, 0.012, x0=FACE_X - 0.006, x1=FACE_X + 0.008)
    barrel(m)
    hub(m, lugs=4)


def split_six(m):
    for i in range(6):
        for off in (-8, 8):
            spoke(m, 60 * i + off * 0.3, 60 * i + off, 0.065, 0.235, 0.014, 0.018)
    barrel(m)
    hub(m, lugs=6)


def turbine(m):
    for i in range(12):
        spoke(m, 30 * i, 30 * i + 22, 0.07, 0.232, 0.012, 0.03, x0=FACE_X - 0.02, x1=FACE_X - 0.004)
    barrel(m, lip=CHROME)
    hub(m, radius=0.085)


def steelie(m):
    f = FACE_X

    def face(k, j):
        return DARK if j == 2 and k % 4 in (1, 2) else RIM

    turn(m, [(f - 0.012, 0.08), (f - 0.006, 0.12), (f - 0.004, 0.135), (f - 0.004, 0.175), (f + 0.004, 0.2), (f + 0.006, 0.23)],
         24, face, from_outside)
    barrel(m, radius=RIM_RADIUS)
    hub(m, radius=0.085, cap=RIM)


def deep_dish(m):
    for i in range(6):
        spoke(m, 60 * i, 60 * i, 0.06, 0.175, 0.02, 0.035, x0=FACE_X + 0.015, x1=FACE_X + 0.035)
    turn(m, [(FACE_X + 0.04, 0.17), (FACE_X + 0.03, 0.18), (FACE_X - 0.004, 0.205)], 24, lambda k, j: CHROME, from_outside)
    barrel(m, lip=CHROME, dish=0.03)
    hub(m, lugs=6)


def twin_seven(m):
    for i in range(7):
        a = 360.0 * i / 7
        for off in (-4.5, 4.5):
            spoke(m, a + off * 0.6, a + off, 0.065, 0.235, 0.011, 0.013)
    barrel(m)
    hub(m)


def star_three(m):
    for i in range(3):
        spoke(m, 120 * i, 120 * i, 0.06, 0.235, 0.045, 0.07)
        spoke(m, 120 * i + 60, 120 * i + 60, 0.06, 0.235, 0.012, 0.016, x0=FACE_X - 0.008, x1=FACE_X + 0.01)
    barrel(m)
    hub(m, radius=0.085, lugs=3)


def rally_cross(m):
    for i in range(4):
        spoke(m, 90 * i + 45, 90 * i + 45, 0.06, 0.235, 0.025, 0.03)
    turn(m, [(FACE_X - 0.01, 0.11), (FACE_X - 0.014, 0.12), (FACE_X - 0.01, 0.132)], 20, lambda k, j: RIM, from_axle)
    barrel(m)
    hub(m, lugs=4)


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


def part_properties(part_no, price, name):
    return {"type": "PartProperties", "partNo": part_no, "price": price, "name": name}


def tyre_mesh(tyre_id, rim_scale, width_factor):
    """Sidewalls bulging from the bead to the shoulder, and a tread with grooves round it (and
    blocks across it on the chunky steps)."""
    m = Mesh()
    hw = TYRE_WIDTH * width_factor / 2
    chunky = tyre_id in ("060", "070")
    bead = RIM_RADIUS * rim_scale + 0.006
    top = 0.345
    side = top - bead
    prof = [(-hw * 0.82, bead), (-hw * 0.98, bead + side * 0.3), (-hw, bead + side * 0.55), (-hw * 0.96, top - 0.03),
            (-hw * 0.84, top - 0.006), (-hw * 0.7, top)]
    # Two grooves a side on the chunky steps too: their blocks already break the outline, and
    # the player's car with the widest tyres has to stay within its triangle budget.
    grooves = [-0.32, -0.28, 0.28, 0.32] if not chunky else [-0.45, -0.38, 0.38, 0.45]
    tread = [(-hw * 0.7, top)]
    for k, gx in enumerate(grooves):
        tread.append((gx * hw, top if k % 2 == 0 else top - 0.008))
        tread.append((gx * hw, top - 0.008 if k % 2 == 0 else top))
    tread.append((hw * 0.7, top))
    tread_n = len(tread)
    prof = prof[:-1] + tread + [(-x, r) for x, r in reversed(prof[:-1])]
    first_tread = len(prof) - len(tread) - (len(prof) - tread_n) // 2 * 0
    first_tread = 5
    last_tread = first_tread + tread_n - 1
    segments = 20 if chunky else 22

    def material(k, j):
        if first_tread <= j < last_tread:
            return TREAD
        if j in (1, len(prof) - 3) and not chunky and k % 4 == 0:
            return LETTERS
        return RUBBER

    pts = []
    for k in range(segments + 1):
        a = math.radians(360.0 * k / segments)
        lift = 0.012 if chunky and (k // 2) % 2 == 0 else 0.0  # tread blocks stand out in turn
        row = []
        for j, (x, r) in enumerate(prof):
            rr = r + (lift if first_tread <= j <= last_tread else 0.0)
            row.append((x, rr * math.cos(a), rr * math.sin(a)))
        pts.append(row)
    m.grid(pts, material, normals=facing(pts, from_axle))
    return m


def write_rims():
    for rim_id, name, price, build in RIMS:
        m = Mesh()
        disc(m)
        build(m)
        m.write(f"Wheels/Meshes/Rim{rim_id}")
        children = [node("Rim", comps=[{"type": "MeshRenderer", "mesh": f"Wheels/Meshes/Rim{rim_id}", "castShadows": False}])]
        write_json(f"Wheels/Rims/{rim_id}.json",
                   node(rim_id, comps=[part_properties(rim_id, price, name)], children=children))


def write_tyres():
    for tyre_id, name, rim_scale, width_factor in TYRES:
        tyre_mesh(tyre_id, rim_scale, width_factor).write(f"Wheels/Meshes/Tyre{tyre_id}")
        parts = [node("Tyre", comps=[{"type": "MeshRenderer", "mesh": f"Wheels/Meshes/Tyre{tyre_id}"}])]
        write_json(f"Wheels/Tires/Standard/{tyre_id}_Tire.json",
                   node(f"{tyre_id}_Tire", comps=[part_properties(tyre_id, 0, name)], children=parts))
