#!/usr/bin/env python3
"""Draws the map list's pictures into data/Resources/MapTextures: one top-down, flat-shaded view
of each drivable map, named after the map's ID.

  010  Downtown      a street grid with blocks, a park, a plaza and the harbour
  020  Red Canyon    mesas and terraces, a dry riverbed and a winding desert road
  030  Sunset Coast  sea and beach, green hills, a coast road, a village, a pier and a lighthouse

Only the standard library is needed: run `python3 tools/maps/make_map_pictures.py`. The pictures
are seeded, so a run always gives the same files.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import canvas, paths, png  # noqa: E402

OUT = os.path.join(paths.RESOURCES, "MapTextures")
W, H = 480, 280


# ---------------------------------------------------------------- noise
class Noise:
    """Smooth value noise on a lattice, summed over octaves (0..1)."""

    def __init__(self, seed, cell=64.0, octaves=4):
        rnd = random.Random(seed)
        self.size = 256
        self.table = [rnd.random() for _ in range(self.size * self.size)]
        self.cell, self.octaves = cell, octaves

    def lattice(self, ix, iy):
        s = self.size
        return self.table[(iy % s) * s + (ix % s)]

    def value(self, x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = self.lattice(ix, iy), self.lattice(ix + 1, iy)
        c, d = self.lattice(ix, iy + 1), self.lattice(ix + 1, iy + 1)
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy

    def fbm(self, x, y):
        total, amp, norm, f = 0.0, 1.0, 0.0, 1.0 / self.cell
        for o in range(self.octaves):
            total += self.value(x * f + o * 17.3, y * f + o * 5.1) * amp
            norm += amp
            amp *= 0.5
            f *= 2
        return total / norm


# ---------------------------------------------------------------- geometry
def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / ll))
    return math.hypot(px - ax - vx * t, py - ay - vy * t), t


def spline(points, steps=12):
    """A Catmull-Rom curve through the points, as a polyline."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(max(0.0, min(1.0, v * f)) for v in c)


def hexc(s):
    """An opaque colour from "#rrggbb"."""
    return canvas.hexc(s)[:3]


# ---------------------------------------------------------------- canvas
class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.r = [0.0] * (w * h)
        self.g = [0.0] * (w * h)
        self.b = [0.0] * (w * h)

    def put(self, i, c, a):
        if a >= 1:
            self.r[i], self.g[i], self.b[i] = c
        elif a > 0:
            self.r[i] += (c[0] - self.r[i]) * a
            self.g[i] += (c[1] - self.g[i]) * a
            self.b[i] += (c[2] - self.b[i]) * a

    def paint(self, fn):
        """fn(x, y) -> colour for every pixel."""
        for y in range(self.h):
            for x in range(self.w):
                self.r[y * self.w + x], self.g[y * self.w + x], self.b[y * self.w + x] = fn(x + 0.5, y + 0.5)

    def shape(self, sdf, bounds, color, alpha=1.0, soft=1.0):
        """Paints over the pixels where sdf < 0, anti-aliased over `soft` pixels. `color` may be a
        function of (x, y)."""
        x0, y0, x1, y1 = bounds
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)) + 1)):
                cx, cy = x + 0.5, y + 0.5
                d = sdf(cx, cy)
                cov = 0.5 - d / soft
                if cov <= 0:
                    continue
                cov = min(1.0, cov) * alpha
                self.put(y * self.w + x, color(cx, cy) if callable(color) else color, cov)

    def disc(self, cx, cy, rad, color, alpha=1.0, soft=1.0):
        pad = rad + soft + 1
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - rad, (cx - pad, cy - pad, cx + pad, cy + pad), color, alpha,
                   soft)

    def box(self, cx, cy, hw, hh, angle, color, alpha=1.0, soft=1.0, round_=0.0):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        reach = math.hypot(hw, hh) + soft + 1

        def sdf(x, y):
            lx = (x - cx) * c + (y - cy) * s
            ly = -(x - cx) * s + (y - cy) * c
            qx, qy = abs(lx) - hw + round_, abs(ly) - hh + round_
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_

        self.shape(sdf, (cx - reach, cy - reach, cx + reach, cy + reach), color, alpha, soft)

    def polygon(self, pts, color, alpha=1.0, soft=1.0):
        n = len(pts)
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def sdf(x, y):
            best, inside = 1e9, False
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                d, _ = seg_dist(x, y, ax, ay, bx, by)
                best = min(best, d)
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            return -best if inside else best

        self.shape(sdf, (min(xs) - 2, min(ys) - 2, max(xs) + 2, max(ys) + 2), color, alpha, soft)

    def line_field(self, pts, reach):
        """Distance to a polyline and the arc length at the nearest point, for pixels within reach."""
        field = {}
        run = 0.0
        for k in range(len(pts) - 1):
            ax, ay = pts[k]
            bx, by = pts[k + 1]
            length = math.hypot(bx - ax, by - ay)
            for y in range(max(0, int(min(ay, by) - reach)), min(self.h, int(max(ay, by) + reach) + 1)):
                for x in range(max(0, int(min(ax, bx) - reach)), min(self.w, int(max(ax, bx) + reach) + 1)):
                    d, t = seg_dist(x + 0.5, y + 0.5, ax, ay, bx, by)
                    if d > reach:
                        continue
                    i = y * self.w + x
                    if i not in field or d < field[i][0]:
                        field[i] = (d, run + t * length)
            run += length
        return field

    def road(self, pts, width, asphalt, edge=(0.12, 0.12, 0.13), marking=None, dash=(9, 7), shoulder=None,
             casing=1.6):
        """A road along a polyline: a shoulder, a dark casing, the asphalt and a dashed centre line."""
        half = width / 2
        outer = half + casing + (shoulder[1] if shoulder else 0)
        field = self.line_field(pts, outer + 1.5)
        for i, (d, s) in field.items():
            if shoulder:
                self.put(i, shoulder[0], max(0.0, min(1.0, outer + 0.5 - d)))
            self.put(i, edge, max(0.0, min(1.0, half + casing + 0.5 - d)))
            self.put(i, asphalt, max(0.0, min(1.0, half + 0.5 - d)))
            if marking and (s % (dash[0] + dash[1])) < dash[0]:
                self.put(i, marking, max(0.0, min(1.0, 1.3 - d)) * 0.95)

    def shadowed_box(self, cx, cy, hw, hh, angle, roof, height=3.0):
        self.box(cx + height, cy + height, hw, hh, angle, (0, 0, 0), alpha=0.32, soft=2.5)
        self.box(cx, cy, hw, hh, angle, shade(roof, 0.82), soft=1.0)
        self.box(cx - 0.6, cy - 0.6, hw - 1.6, hh - 1.6, angle, roof, soft=1.0)

    def tree(self, x, y, r, green):
        self.disc(x + r * 0.5, y + r * 0.6, r, (0, 0, 0), alpha=0.3, soft=2)
        self.disc(x, y, r, shade(green, 0.8))
        self.disc(x - r * 0.25, y - r * 0.3, r * 0.6, shade(green, 1.12), alpha=0.8, soft=1.5)

    def vignette(self, strength=0.35):
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = (x - self.w / 2) / (self.w / 2), (y - self.h / 2) / (self.h / 2)
                f = 1 - strength * max(0.0, (dx * dx + dy * dy) * 0.55 - 0.15)
                i = y * self.w + x
                self.r[i] *= f
                self.g[i] *= f
                self.b[i] *= f

    def compass(self, cx, cy, size=13):
        self.disc(cx, cy, size + 3, (0.05, 0.06, 0.08), alpha=0.45, soft=1.5)
        self.disc(cx, cy, size + 3, (1, 1, 1), alpha=0.0)
        self.polygon([(cx, cy - size), (cx + size * 0.32, cy), (cx - size * 0.32, cy)], (0.95, 0.35, 0.2))
        self.polygon([(cx, cy + size), (cx + size * 0.32, cy), (cx - size * 0.32, cy)], (0.93, 0.93, 0.95))

    def bytes(self):
        out = bytearray(self.w * self.h * 3)
        for i in range(self.w * self.h):
            out[i * 3] = max(0, min(255, int(self.r[i] * 255 + 0.5)))
            out[i * 3 + 1] = max(0, min(255, int(self.g[i] * 255 + 0.5)))
            out[i * 3 + 2] = max(0, min(255, int(self.b[i] * 255 + 0.5)))
        return out


# ---------------------------------------------------------------- 010 Downtown
def downtown():
    rnd = random.Random(10)
    c = Canvas(W, H)
    grain = Noise(101, 24, 3)
    ground, ground2 = hexc("#c9c4b8"), hexc("#b9b3a6")
    c.paint(lambda x, y: mix(ground, ground2, grain.fbm(x, y)))

    # The harbour in the lower right, with a quay edge and a few boats.
    coast = spline([(300, 300), (318, 258), (362, 236), (420, 228), (500, 205)], 10)
    water_poly = coast + [(500, 300)]
    deep, shallow = hexc("#1f5f8b"), hexc("#3f8fb8")
    c.polygon(water_poly, lambda x, y: mix(shallow, deep, min(1.0, (y - 220) / 80 + (x - 380) / 300)))
    quay = c.line_field(coast, 4)
    for i, (d, s) in quay.items():
        c.put(i, hexc("#8d8a82"), max(0.0, min(1.0, 3.5 - d)))
    for bx, by, ang in ((430, 262, -12), (462, 246, -20), (395, 272, 8)):
        c.box(bx + 2, by + 2, 9, 3.2, ang, (0, 0, 0), alpha=0.25, soft=2)
        c.box(bx, by, 9, 3.2, ang, (0.95, 0.95, 0.93), round_=2.5)
        c.box(bx - 1, by, 3.5, 2, ang, hexc("#d95b3a"), round_=1)

    # Streets: three avenues, four cross streets and a boulevard on the diagonal.
    asphalt, marking = hexc("#3b3d42"), hexc("#f2f2ee")
    avenues = [62, 148, 226]
    streets = [72, 178, 290, 396]
    for y in avenues:
        c.road([(-10, y), (W + 10, y)], 15 if y == 148 else 12, asphalt, marking=marking,
               dash=(10, 8) if y == 148 else (6, 8))
    for x in streets:
        c.road([(x, -10), (x, H + 10)], 12, asphalt, marking=marking, dash=(6, 8))
    boulevard = [(-10, 300), (150, 190), (300, 80), (420, -10)]
    c.road(boulevard, 14, asphalt, marking=hexc("#f2c94c"), dash=(12, 6))

    def on_road(x, y, pad):
        if any(abs(y - a) < 9 + pad for a in avenues) or any(abs(x - s) < 8 + pad for s in streets):
            return True
        for k in range(len(boulevard) - 1):
            if seg_dist(x, y, *boulevard[k], *boulevard[k + 1])[0] < 10 + pad:
                return True
        return False

    def in_water(x, y):
        return y > 222 and x > 300 and y > 300 - (x - 300) * 0.55

    # The park block (upper left) and the round plaza where the boulevard meets the main avenue.
    c.box(125, 105, 44, 32, 0, hexc("#5f9d4b"), round_=4)
    c.box(125, 105, 30, 2, 0, hexc("#d8cfae"))
    c.box(125, 105, 2, 20, 0, hexc("#d8cfae"))
    for _ in range(22):
        tx, ty = 125 + rnd.uniform(-40, 40), 105 + rnd.uniform(-28, 28)
        if abs(tx - 125) > 5 and abs(ty - 105) > 5:
            c.tree(tx, ty, rnd.uniform(3.5, 6), hexc("#3f7f3a"))
    c.disc(232, 148, 17, hexc("#d8d2c4"))
    c.disc(232, 148, 12, hexc("#bdb7a8"))
    c.disc(232, 148, 5, hexc("#59a7d8"))

    # Buildings fill the blocks; roofs in concrete, slate and terracotta, each with its shadow.
    roofs = [hexc(s) for s in ("#e3e1dc", "#a9adb4", "#8a919c", "#c46a4a", "#d9c9a7", "#6f7785", "#b3543c", "#eeeae0")]
    for _ in range(420):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        hw, hh = rnd.uniform(5, 14), rnd.uniform(5, 12)
        if on_road(x, y, max(hw, hh)) or in_water(x, y + hh + 6) or (80 < x < 170 and 72 < y < 138):
            continue
        if math.hypot(x - 232, y - 148) < 28:
            continue
        ang = 0 if rnd.random() < 0.85 else rnd.choice((0, 90))
        c.shadowed_box(x, y, hw, hh, ang, rnd.choice(roofs), height=rnd.uniform(2, 5))
    # Street trees on the main avenue.
    for x in range(10, W, 22):
        if not (170 < x < 186 or 282 < x < 298 or 388 < x < 404 or 64 < x < 80):
            c.tree(x, 148 - 13, 3.2, hexc("#4c8f41"))
            c.tree(x + 11, 148 + 13, 3.2, hexc("#4c8f41"))
    # Stunt ramps: orange chevrons on the cross streets.
    for rx, ry in ((290, 108), (72, 190), (396, 190)):
        c.box(rx, ry, 5, 7, 0, hexc("#f07d22"), round_=1)
        c.polygon([(rx - 4, ry + 2), (rx, ry - 4), (rx + 4, ry + 2)], hexc("#ffd27a"))
    c.vignette(0.3)
    c.compass(W - 22, 22)
    return c


# ---------------------------------------------------------------- 020 Red Canyon
def canyon():
    rnd = random.Random(20)
    c = Canvas(W, H)
    relief = Noise(202, 100, 4)
    grain = Noise(203, 6, 2)
    sand, dune, rock, mesa, top = (hexc("#e0a868"), hexc("#d08a4e"), hexc("#a8553a"), hexc("#7e3b2a"),
                                   hexc("#c2714a"))
    bed = spline([(-10, 40), (90, 70), (160, 130), (230, 150), (330, 200), (400, 250), (490, 270)], 10)
    bed_field = c.line_field(bed, 22)

    def terrain(x, y):
        h = relief.fbm(x, y)
        g = grain.fbm(x, y) * 0.08
        if h > 0.6:
            # Terraced mesas: steps of height, lit towards each step's top, a dark rim at its foot.
            step = (h - 0.6) * 14
            frac = step - math.floor(step)
            base = mix(rock, mesa, min(1.0, (h - 0.6) * 3))
            col = shade(base, 0.85 + 0.22 * frac)
            if frac < 0.1:
                col = shade(col, 0.72)
            if h > 0.72:
                col = mix(col, top, 0.55)
            return shade(col, 1 - g * 0.4)
        return shade(mix(sand, dune, max(0.0, h - 0.3) * 2.2), 1.02 - g)

    c.paint(terrain)
    # The dry riverbed: pale sand with a darker channel.
    for i, (d, s) in bed_field.items():
        c.put(i, hexc("#ecc896"), max(0.0, min(1.0, 14 - d)) * 0.85)
        c.put(i, hexc("#c9a070"), max(0.0, min(1.0, 4 + math.sin(s * 0.05) * 1.5 - d)) * 0.7)
    # Shrubs and cacti away from the mesas.
    for _ in range(260):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if relief.fbm(x, y) < 0.56:
            r = rnd.uniform(1.3, 2.6)
            c.disc(x + 1.2, y + 1.2, r, (0, 0, 0), alpha=0.25, soft=1.5)
            c.disc(x, y, r, rnd.choice((hexc("#6d7a3a"), hexc("#58692f"), hexc("#7d8a44"))))
    # The desert road winds between the mesas, with a bridge over the riverbed.
    road_pts = spline([(-10, 230), (60, 200), (120, 215), (175, 180), (200, 120), (260, 95), (330, 120),
                       (380, 80), (430, 60), (490, 75)], 14)
    c.road(road_pts, 11, hexc("#45403c"), marking=hexc("#f2c23a"), dash=(7, 6), shoulder=(hexc("#b98d5c"), 2.5))
    spur = spline([(330, 120), (345, 170), (330, 215), (360, 262), (350, 290)], 10)
    c.road(spur, 8, hexc("#5a524a"), marking=None, shoulder=(hexc("#b98d5c"), 2))
    # The gas station by the road.
    c.box(262, 62, 22, 12, -8, hexc("#8a8580"), round_=1)
    c.shadowed_box(252, 60, 8, 6, -8, hexc("#e8e2d6"))
    c.shadowed_box(272, 63, 9, 4, -8, hexc("#d23b2e"), height=2)
    # Stunt ramps on the flats.
    for rx, ry, ang in ((120, 250, 20), (420, 170, -30)):
        c.box(rx + 2, ry + 2, 7, 4, ang, (0, 0, 0), alpha=0.3, soft=2)
        c.box(rx, ry, 7, 4, ang, hexc("#f07d22"), round_=1)
    c.vignette(0.35)
    c.compass(W - 22, 22)
    return c


# ---------------------------------------------------------------- 030 Sunset Coast
def coast():
    rnd = random.Random(30)
    c = Canvas(W, H)
    hills = Noise(303, 70, 5)
    shore = Noise(304, 40, 3)
    deep, mid, shallow, foam = hexc("#12476e"), hexc("#1f7aa6"), hexc("#48c0c8"), hexc("#e9f6f4")
    sand = hexc("#ecd9a6")
    grass, grass2, forest = hexc("#79b054"), hexc("#5d9a44"), hexc("#3e7a38")

    def coast_x(y):
        # The shoreline runs top to bottom, bulging into a headland at the top.
        return 150 + 40 * math.sin(y / 60) + (shore.fbm(0, y) - 0.5) * 60 - max(0.0, 70 - y) * 0.9

    def scene(x, y):
        edge = coast_x(y)
        d = x - edge
        if d < 0:
            depth = min(1.0, -d / 110)
            col = mix(shallow, mid, min(1.0, depth * 2.2)) if depth < 0.45 else mix(mid, deep, (depth - 0.45) / 0.55)
            if -6 < d < -1.5 and (int(y / 3) % 2 == 0 or -4 < d):
                col = mix(col, foam, 0.55)
            return col
        if d < 16:
            return shade(sand, 1 - 0.05 * shore.fbm(x * 4, y * 4))
        h = hills.fbm(x, y)
        col = mix(grass, grass2, min(1.0, max(0.0, (h - 0.35) * 2.5)))
        # Contour shading on the hills.
        step = h * 10
        if step - math.floor(step) < 0.08:
            col = shade(col, 0.9)
        return col

    c.paint(scene)
    # Forest on the high ground.
    for _ in range(380):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if x - coast_x(y) > 60 and hills.fbm(x, y) > 0.55:
            c.tree(x, y, rnd.uniform(3, 5), forest)
    # The coast road follows the shore a little inland; a lane climbs to the village.
    road_pts = [(coast_x(y) + 34 + 8 * math.sin(y / 23), y) for y in range(-10, H + 12, 6)]
    c.road(road_pts, 11, hexc("#44464b"), marking=hexc("#f4f4f0"), dash=(8, 6), shoulder=(hexc("#c9c1a0"), 2))
    lane = spline([road_pts[30], (300, 170), (350, 150), (400, 110), (470, 100)], 12)
    c.road(lane, 8, hexc("#55575b"), marking=None, shoulder=(hexc("#c9c1a0"), 1.5))
    # The village: white walls and red roofs around the lane.
    for _ in range(60):
        x, y = rnd.uniform(320, 470), rnd.uniform(90, 200)
        near = min(seg_dist(x, y, *lane[k], *lane[k + 1])[0] for k in range(len(lane) - 1))
        if 9 < near < 40:
            c.shadowed_box(x, y, rnd.uniform(4, 7), rnd.uniform(3.5, 6), rnd.uniform(-25, 25),
                           rnd.choice((hexc("#c4533a"), hexc("#d86b45"), hexc("#b4412f"), hexc("#efe9dc"))), 2.5)
    # Palms along the beach.
    for y in range(20, H, 17):
        x = coast_x(y) + 9 + rnd.uniform(-2, 2)
        c.tree(x, y + rnd.uniform(-3, 3), 3.2, hexc("#4f9a3a"))
    # The pier, with a boat, and the lighthouse on the headland.
    py = 190
    px = coast_x(py)
    c.box(px - 30 + 2, py + 2, 30, 3.5, 0, (0, 0, 0), alpha=0.3, soft=2)
    c.box(px - 30, py, 30, 3.5, 0, hexc("#9a6b43"))
    for k in range(8):
        c.box(px - 56 + k * 7, py, 0.6, 3.5, 0, hexc("#7c5233"))
    c.box(px - 50, py + 12, 10, 3.5, 5, (0.96, 0.96, 0.94), round_=3)
    c.box(px - 51, py + 12, 3.5, 2, 5, hexc("#2f6f9e"), round_=1)
    lx, ly = coast_x(26) + 14, 26
    c.disc(lx + 3, ly + 3, 8, (0, 0, 0), alpha=0.3, soft=2.5)
    c.disc(lx, ly, 8, hexc("#f4f1ea"))
    c.disc(lx, ly, 5, hexc("#d23b2e"))
    c.disc(lx, ly, 2.2, hexc("#ffe27a"))
    # Sailing boats out at sea.
    for bx, by in ((40, 80), (70, 210), (20, 150)):
        c.box(bx + 2, by + 2, 6, 2.2, -30, (0, 0, 0), alpha=0.2, soft=2)
        c.box(bx, by, 6, 2.2, -30, (0.97, 0.97, 0.96), round_=2)
        c.polygon([(bx, by - 1), (bx + 5, by - 7), (bx + 5, by)], (0.98, 0.98, 1.0))
    # Stunt ramp on the coast road.
    rx, ry = road_pts[16]
    c.box(rx, ry, 5, 7, 0, hexc("#f07d22"), round_=1)
    c.vignette(0.32)
    c.compass(W - 22, 22)
    return c


MAPS = {"010": downtown, "020": canyon, "030": coast}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for map_id, draw in MAPS.items():
        picture = draw()
        path = os.path.join(OUT, map_id + ".png")
        png.write(path, picture.w, picture.h, picture.bytes(), channels=3)
        print(paths.shown(path))
