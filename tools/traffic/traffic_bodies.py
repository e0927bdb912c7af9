"""Traffic car bodies from the player cars' shell generator at low detail: the same lofted shell
and glasshouse, built from each traffic body's few numbers, with the car materials mapped onto
the traffic's own. Each body kind becomes a painted shell (one material, so each template gives
it its paint), a mesh of everything else (glass, trim, grille, plates), one patch per lamp, and
a low-detail tyre and rim per wheel size."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cars"))
import shell as sh  # noqa: E402
from bodies import Geometry  # noqa: E402
from shapes import Mesh, cross, dot, sub  # noqa: E402

import wheels as car_wheels  # noqa: E402

M = "Traffic/Materials/"
MESHES = "Traffic/Meshes/"
PAINT = M + "PaintWhite"  # stands for the template's paint, which replaces it
DETAIL = 0.4  # of the player cars' section spacing; keeps a car with its wheels under 3,000 triangles

# The shell's materials as the traffic draws them: every painted panel in the one paint.
MATERIALS = {
    sh.BODY: PAINT, sh.HOOD: PAINT, sh.ROOF: PAINT,
    sh.WINDSHIELD: M + "Glass", sh.SIDE_GLASS: M + "Glass",
    sh.TRIM: M + "Trim", sh.CHROME: M + "Hub", sh.HEADLAMP: M + "HeadLamp", sh.INDICATOR: M + "Indicator",
    sh.REVERSE: M + "HeadLamp", sh.PLATE: M + "Plate",
}

STYLES = {"Sedan": "sedan", "Taxi": "sedan", "Hatch": "hatch", "Estate": "hatch", "Van": "van", "Pickup": "pickup"}


class SharedMesh(Mesh):
    """Triangles that share their corners' vertices: a traffic car's parts are moved on the CPU
    every frame, so each vertex saved counts. The traffic's materials have no textures, so the
    coordinates are dropped."""

    def __init__(self):
        super().__init__()
        self.corners = {}  # material -> ({(position, normal): index}, [indices])

    def tri(self, material, a, b, c, na, nb, nc, uvs=None):
        face = cross(sub(b, a), sub(c, a))
        if dot(face, face) < 1e-14:
            return
        index, indices = self.corners.setdefault(material, ({}, []))
        for p, n in ((a, na), (b, nb), (c, nc)):
            key = (tuple(round(v, 5) for v in p), tuple(round(v, 4) for v in n))
            indices.append(index.setdefault(key, len(index)))
        self.tris += 1

    def write(self, rel_path):
        for material, (index, indices) in self.corners.items():
            keys = sorted(index, key=index.get)
            self.mb.smooth(material, [k[0] for k in keys], [k[1] for k in keys], [(0.0, 0.0)] * len(keys), indices)
        super().write(rel_path)


class SplitMesh(Mesh):
    """Sends painted triangles to one mesh and the rest to another, in the traffic's materials."""

    def __init__(self):
        super().__init__()
        self.paint, self.rest = SharedMesh(), SharedMesh()

    def tri(self, material, *args, **kw):
        m = MATERIALS.get(material, material)
        (self.paint if m == PAINT else self.rest).tri(m, *args, **kw)


def geometry(kind, b):
    """The shell's curves from a traffic body's numbers: the same length, width, wheels, belt,
    roof and glass as the boxes it replaces, so the colliders and wheels still fit it (the roof's
    crown rises 5 cm over yR)."""
    L, W = b["length"], b["width"]
    z0 = -L / 2
    ride = 0.22
    top = ride + b["lower"]
    c0, c1 = z0 + b["cabin0"], z0 + b["cabin1"]
    r0, r1 = c0 + b["rear"], c1 - b["front"]
    body = dict(L=L, W=W, ws=b["wheel"] / 0.345, fo=L / 2 - b["base"] / 2, wb=b["base"], clr=ride - 0.05, yB=top,
                yR=top + b["cabin"] - 0.05, zWs=c1, zRf=r1, zRr=r0, zRw=c0 if c0 < r0 - 0.02 else r0 - 0.04,
                nose_drop=0.05 if kind in ("Van", "Pickup") else 0.07, gw=0.86 if kind == "Van" else 0.84)
    if kind == "Pickup":
        body["yF"] = 0.62
    return Geometry({"id": "Traffic" + kind, "style": STYLES[kind], "body": body})


def lamp_places(g):
    """Head and tail lamps where the boxes had them: (name, material, x, y, half width, half height, front)."""
    W, top = g.W, g.yB
    out = []
    for s, side in ((-1, "L"), (1, "R")):
        out.append(("HeadLamp" + side, M + "HeadLamp", s * (W / 2 - 0.3), top - 0.18, 0.17, 0.07, True))
        out.append(("TailLamp" + side, M + "TailLamp", s * (W / 2 - 0.26), top - 0.16, 0.15, 0.07, False))
    return out


def lamp_patch(shell, name, material, x, y, hw, hh, front):
    """A lamp laid on the shell's end; pulled in from the rounded corner until it lies on it."""
    for _ in range(12):
        m = SharedMesh()
        if shell.end_patch(m, material, x, y, hw, hh, front, 5.0, lift=0.008, nu=4, nv=2):
            return m
        x -= 0.02 if x > 0 else -0.02
    if not front and shell.bed:
        return tailgate_patch(shell, material, x, y, hw, hh)
    raise SystemExit(f"{name}: no room for the lamp on the shell's end")


def tailgate_patch(shell, material, x, y, hw, hh):
    """A flat lamp on a pickup's tailgate, which is too thin for the shell's own end search."""
    z0, z1 = shell.g.zB, shell.bed[0]
    if not shell.inside(x, y, z1 - 0.005):
        raise SystemExit("the tailgate does not reach the tail lamp")
    for _ in range(22):
        mid = (z0 + z1) / 2
        z0, z1 = (z0, mid) if shell.inside(x, y, mid) else (mid, z1)
    z = z1 - 0.008
    m = SharedMesh()
    n = (0.0, 0.0, -1.0)
    m.quad(material, (x - hw, y - hh, z), (x - hw, y + hh, z), (x + hw, y + hh, z), (x + hw, y - hh, z), n, n, n, n)
    return m


def build(kind, b):
    """Writes the kind's meshes; returns {part: (mesh path, triangles)}."""
    g = geometry(kind, b)
    shell = sh.Shell(g, detail=DETAIL)
    split = SplitMesh()
    shell.build_body(split)
    shell.build_glasshouse(split, split)
    ends(g, shell, split)
    out = {}
    for part, m in (("Body", split.paint), ("Trim", split.rest)):
        path = MESHES + kind + "_" + part
        m.write(path)
        out[part] = (path, m.tris)
    for name, material, x, y, hw, hh, front in lamp_places(g):
        m = lamp_patch(shell, name, material, x, y, hw, hh, front)
        path = MESHES + kind + "_" + name
        m.write(path)
        out[name] = (path, m.tris)
    return out


def ends(g, shell, m):
    """Grille, indicators, reverse lamps and plates, coarser than on the player cars."""
    W, top = g.W, g.yB
    grille = W - 1.1
    if g.style in ("van", "pickup"):
        shell.end_patch(m, sh.TRIM, 0, top - 0.2, grille / 2, 0.1, True, 6.0, lift=0.004, nu=4, nv=2)
        shell.end_patch(m, sh.CHROME, 0, top - 0.2, grille / 2 - 0.02, 0.012, True, 8.0, lift=0.008, nu=4, nv=1)
    else:
        shell.end_patch(m, sh.TRIM, 0, top - 0.19, grille / 2, 0.05, True, 5.0, lift=0.004, nu=4, nv=2)
    shell.end_patch(m, sh.TRIM, 0, g.clr + 0.16, grille / 2 + 0.08, 0.05, True, 5.0, lift=0.004, nu=4, nv=1)
    shell.end_patch(m, sh.PLATE, 0, g.clr + 0.17, 0.2, 0.05, True, 10.0, lift=0.012, nu=1, nv=1)
    shell.end_patch(m, sh.INDICATOR, W / 2 - 0.12, top - 0.3, 0.04, 0.02, True, 4.0, mirror=True, lift=0.006,
                    nu=2, nv=1)
    shell.end_patch(m, sh.REVERSE, 0.35, g.clr + 0.14, 0.05, 0.025, False, 4.0, mirror=True, lift=0.006, nu=2, nv=1)
    shell.end_patch(m, sh.PLATE, 0, g.clr + 0.3, 0.2, 0.055, False, 10.0, lift=0.012, nu=1, nv=1)


# ---- wheels ----

TYRE_WIDTH = 0.22
SEGMENTS = 12


def tyre(radius):
    """A tyre with rounded shoulders and a sidewall that falls to the rim, the axle along x; its
    inner side is left open, as nothing sees it."""
    m = SharedMesh()
    w, r, rim = TYRE_WIDTH / 2, radius, radius * 0.62
    s = 0.04
    profile = [(-w + 0.01, rim), (-w, r - s * 1.6), (-w + s, r), (w - s, r), (w, r - s * 1.6)]
    car_wheels.turn(m, profile, SEGMENTS, lambda k, j: M + "Tyre", car_wheels.from_axle)
    return m


def rim(radius, spokes=5):
    """The rim as seen from outside (-x): a bright lip and spokes over a dark well."""
    m = SharedMesh()
    r = radius * 0.62
    face = -TYRE_WIDTH / 2 + 0.015
    car_wheels.turn(m, [(face + 0.05, 0.0), (face + 0.05, r * 0.9)], SEGMENTS, lambda k, j: M + "Trim",
                    car_wheels.from_outside)
    car_wheels.turn(m, [(face + 0.05, r * 0.9), (face, r)], SEGMENTS, lambda k, j: M + "Hub",
                    car_wheels.from_outside)
    for i in range(spokes):
        a = 360.0 * i / spokes
        car_wheels.spoke(m, a, a, 0.0, r * 0.92, 0.045, 0.022, M + "Hub", x0=face - 0.012, x1=face + 0.002,
                         depth=0.03)
    return m


def build_wheel(radius):
    key = "%03d" % round(radius * 100)
    out = {}
    for part, m in (("Tyre", tyre(radius)), ("Hub", rim(radius))):
        path = MESHES + "Wheel" + key + "_" + part
        m.write(path)
        out[part] = (path, m.tris)
    return out
