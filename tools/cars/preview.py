#!/usr/bin/env python3
"""A quick software preview of a car template with its stock wheels, for checking shapes
without the game: `preview.py 090 out.png [yaw]`. Flat-shaded, perspective, material colours
from the .mat files (transparent ones blended over the rest)."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import png  # noqa: E402
from content import RESOURCES  # noqa: E402

WHEEL_SCALE = {"010": 1.21, "020": 1.17, "030": 1.09, "040": 1.0, "050": 0.9, "060": 0.8, "070": 0.75}


# ---- maths ----
def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def quat_axis(deg, axis):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def euler(e):
    return quat_mul(quat_mul(quat_axis(e[1], (0, 1, 0)), quat_axis(e[0], (1, 0, 0))), quat_axis(e[2], (0, 0, 1)))


def trs(pos, rot, scale):
    x, y, z, w = euler(rot)
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    m = [[r[i][j] * scale[j] for j in range(3)] + [pos[i]] for i in range(3)]
    return m + [[0, 0, 0, 1]]


def apply(m, p):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] for i in range(3))


# ---- meshes (triangles of the unit shapes) ----
def quad(a, b, c, d):
    return [(a, b, c), (a, c, d)]


def box_tris():
    h = 0.5
    v = [(x, y, z) for x in (-h, h) for y in (-h, h) for z in (-h, h)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    out = []
    for f in faces:
        out += quad(*(v[i] for i in f))
    return out


def wedge_tris():
    h = 0.5
    a, b, c, d = (-h, -h, -h), (-h, h, h), (h, h, h), (h, -h, -h)
    e, f = (-h, -h, h), (h, -h, h)
    return quad(a, b, c, d) + quad(f, c, b, e) + quad(e, a, d, f) + [(a, e, b), (d, c, f)]


def cylinder_tris(axis_x=False, seg=20):
    out = []
    for i in range(seg):
        a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
        p = lambda a, y: (0.5 * math.cos(a), y, 0.5 * math.sin(a))
        q = [p(a0, -0.5), p(a1, -0.5), p(a1, 0.5), p(a0, 0.5)]
        tris = quad(*q) + [((0, -0.5, 0), q[0], q[1]), ((0, 0.5, 0), q[3], q[2])]
        if axis_x:
            tris = [tuple((v[1], v[0], v[2]) for v in t) for t in tris]
        out += tris
    return out


def sphere_tris(rings=8, seg=12):
    out = []
    pt = lambda r, s: (0.5 * math.sin(math.pi * r / rings) * math.cos(2 * math.pi * s / seg), 0.5 * math.cos(math.pi * r / rings),
                       0.5 * math.sin(math.pi * r / rings) * math.sin(2 * math.pi * s / seg))
    for r in range(rings):
        for s in range(seg):
            out += quad(pt(r, s), pt(r, s + 1), pt(r + 1, s + 1), pt(r + 1, s))
    return out


def torus_tris(rings=20, seg=10, tube=0.3):
    R, r = 0.5 - tube / 2, tube / 2
    pt = lambda i, j: ((R + r * math.cos(2 * math.pi * j / seg)) * math.cos(2 * math.pi * i / rings), r * math.sin(2 * math.pi * j / seg),
                       (R + r * math.cos(2 * math.pi * j / seg)) * math.sin(2 * math.pi * i / rings))
    out = []
    for i in range(rings):
        for j in range(seg):
            out += quad(pt(i, j), pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1))
    return out


SHAPES = {"Box": box_tris(), "Cube": box_tris(), "Wedge": wedge_tris(), "Cylinder": cylinder_tris(), "Wheel": cylinder_tris(True),
          "Sphere": sphere_tris(), "Torus": torus_tris()}


# ---- scene ----
MATS = {}


def material(path):
    if path not in MATS:
        try:
            with open(os.path.join(RESOURCES, path + ".mat")) as f:
                m = json.load(f)
        except OSError:
            m = {}
        c = m.get("colors", {}).get("_Color", [1, 0, 1, 1])
        if m.get("shader") == "Emissive":
            c = m.get("colors", {}).get("_EmissionColor", c)
            c = [c[0], c[1], c[2], 1]
        alpha = c[3] if m.get("shader") in ("Glass",) else 1.0
        MATS[path] = (c[0], c[1], c[2], alpha, m.get("shader") == "Emissive")
    return MATS[path]


def load(path):
    with open(os.path.join(RESOURCES, path + ".json")) as f:
        return json.load(f)


def collect(n, parent, out, extra):
    sc = n.get("scale", [1, 1, 1])
    m = mat_mul(parent, trs(n.get("position", [0, 0, 0]), n.get("rotation", [0, 0, 0]), sc if isinstance(sc, list) else [sc] * 3))
    if n.get("active", True) is False:
        return
    for c in n.get("components", []):
        if c["type"] == "MeshRenderer":
            out.append((m, c["mesh"].split("/")[-1], material(c["materials"][0])))
    for ch in n.get("children", []):
        collect(ch, m, out, extra)
    for child_template, local in extra.get(n["name"], []):
        collect_template(child_template, mat_mul(m, local), out)


def collect_template(root, m, out):
    for c in root.get("components", []):
        if c["type"] == "MeshRenderer":
            out.append((m, c["mesh"].split("/")[-1], material(c["materials"][0])))
    for ch in root.get("children", []):
        collect(ch, m, out, {})


def car_scene(cid):
    car = load(f"CarPrefabs/{cid}_Car")
    rec = next(c for c in car["components"] if c["type"] == "StockCarProperties")
    MATS.clear()
    for part in ("main", "hood", "roof", "spoiler"):
        c = rec["stockColor"]
        MATS["CarMaterials/carpaint_" + part] = (c[0], c[1], c[2], 1.0, False)
    for key, mat in (("stockRimColor", "rim"), ("stockCaliperColor", "caliper")):
        c = rec[key]
        MATS["CarMaterials/" + mat] = (c[0], c[1], c[2], 1.0, False)
    rim = load("Wheels/Rims/" + rec["stockRimID"])
    tyre = load(f"Wheels/Tires/Standard/{rec['stockTireSizeID']}_Tire")
    s = WHEEL_SCALE.get(rec["stockTireSizeID"], 1.0)
    extra = {}
    for i, name in enumerate(("WheelFL", "WheelFR", "WheelRL", "WheelRR")):
        yaw = 180 if i % 2 else 0
        extra[name] = [(rim, trs((0, 0, 0), (0, yaw, 0), (1, s, s))), (tyre, trs((0, 0, 0), (0, yaw, 0), (1, 1, 1)))]
    ident = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
    out = []
    collect(car, ident, out, extra)
    return out


# ---- drawing ----
def render(items, w, h, yaw, pitch=18, dist=9.0, target=(0, 0.7, 0), fov=32):
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    eye = (target[0] + dist * cp * sy, target[1] + dist * sp, target[2] + dist * cp * cy)
    fwd = tuple((target[i] - eye[i]) for i in range(3))
    ln = math.sqrt(sum(v * v for v in fwd))
    fwd = tuple(v / ln for v in fwd)
    right = (fwd[2], 0, -fwd[0])
    rl = math.sqrt(right[0] ** 2 + right[2] ** 2)
    right = (right[0] / rl, 0, right[2] / rl)
    up = (fwd[1] * right[2] - fwd[2] * right[1], fwd[2] * right[0] - fwd[0] * right[2], fwd[0] * right[1] - fwd[1] * right[0])
    f = (h / 2) / math.tan(math.radians(fov / 2))
    light = (-0.4, 0.8, 0.45)
    ll = math.sqrt(sum(v * v for v in light))
    light = tuple(v / ll for v in light)
    color = [[(0.55, 0.6, 0.66)] * w for _ in range(h)]
    for y in range(h):
        g = 0.5 + 0.3 * y / h
        color[y] = [(g * 0.85, g * 0.88, g * 0.92)] * w
    depth = [[1e9] * w for _ in range(h)]
    opaque = [it for it in items if it[2][3] >= 0.999]
    clear = [it for it in items if it[2][3] < 0.999]
    for group, blend in ((opaque, False), (clear, True)):
        for m, shape, mat in group:
            for tri in SHAPES.get(shape, []):
                p = [apply(m, v) for v in tri]
                e1 = tuple(p[1][i] - p[0][i] for i in range(3))
                e2 = tuple(p[2][i] - p[0][i] for i in range(3))
                n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
                nl = math.sqrt(sum(v * v for v in n)) or 1
                n = tuple(v / nl for v in n)
                shade = 1.0 if mat[4] else 0.35 + 0.65 * abs(sum(n[i] * light[i] for i in range(3)))
                col = (mat[0] * shade, mat[1] * shade, mat[2] * shade)
                scr = []
                for q in p:
                    d = tuple(q[i] - eye[i] for i in range(3))
                    z = sum(d[i] * fwd[i] for i in range(3))
                    if z < 0.1:
                        break
                    scr.append((w / 2 + f * sum(d[i] * right[i] for i in range(3)) / z,
                                h / 2 - f * sum(d[i] * up[i] for i in range(3)) / z, z))
                if len(scr) < 3:
                    continue
                raster(scr, col, mat[3], blend, color, depth, w, h)
    return color


def raster(s, col, alpha, blend, color, depth, w, h):
    (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = s
    area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if abs(area) < 1e-9:
        return
    minx, maxx = max(0, int(min(x0, x1, x2))), min(w - 1, int(max(x0, x1, x2)) + 1)
    miny, maxy = max(0, int(min(y0, y1, y2))), min(h - 1, int(max(y0, y1, y2)) + 1)
    for y in range(miny, maxy + 1):
        py = y + 0.5
        row, drow = color[y], depth[y]
        for x in range(minx, maxx + 1):
            px = x + 0.5
            a = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area
            b = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area
            c = 1 - a - b
            if a < 0 or b < 0 or c < 0:
                continue
            z = a * z0 + b * z1 + c * z2
            if z >= drow[x]:
                continue
            if blend:
                o = row[x]
                row[x] = tuple(o[i] * (1 - alpha) + col[i] * alpha for i in range(3))
            else:
                row[x] = col
                drow[x] = z


def save(path, img):
    h, w = len(img), len(img[0])
    raw = bytearray()
    for row in img:
        for r, g, b in row:
            raw += bytes(max(0, min(255, int(v * 255))) for v in (r, g, b))
    png.write(path, w, h, raw, channels=3, level=6)


if __name__ == "__main__":
    cid, out = sys.argv[1], sys.argv[2]
    yaw = float(sys.argv[3]) if len(sys.argv) > 3 else 35
    dist = float(sys.argv[4]) if len(sys.argv) > 4 else 9.0
    save(out, render(car_scene(cid), 420, 260, yaw, dist=dist))
