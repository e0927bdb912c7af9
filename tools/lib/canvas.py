"""Pictures drawn with signed distance fields (pixels; negative inside), so edges come out
anti-aliased at any size without supersampling, and an RGBA float canvas that paints them."""
import math

from . import png


# ---------------------------------------------------------------- shapes
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rbox(cx, cy, hw, hh, r=0.0):
    """A box of half sizes hw, hh with corners rounded by r."""
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(pts):
    n = len(pts)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            px, py = x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rotate(f, cx, cy, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return lambda x, y: f(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


# ---------------------------------------------------------------- colours
def vgrad(top, bottom, y0, y1):
    def col(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return col


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def hsv(h, s, v):
    h = (h % 1.0) * 6
    i, f = int(h), h - int(h)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


WHITE = (1, 1, 1, 1)


# ---------------------------------------------------------------- canvas
class Canvas:
    """RGBA floats 0..1, row 0 at the top, painted source-over."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, sdf, color, soft=1.0, bounds=None):
        """Paints `color` (a tuple or a function (x, y) -> tuple) over the shape; `bounds`
        (x0, y0, x1, y1) limits the pixels looked at."""
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                cx, cy = x + 0.5, y + 0.5
                cov = max(0.0, min(1.0, 0.5 - sdf(cx, cy) / soft))
                if cov <= 0:
                    continue
                col = color(cx, cy) if callable(color) else color
                a = col[3] * cov
                p = self.px[y * self.w + x]
                out_a = a + p[3] * (1 - a)
                if out_a > 0:
                    for i in range(3):
                        p[i] = (col[i] * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def shadow(self, sdf, alpha, blur, dy):
        """A soft dark copy of the shape, `dy` pixels lower; each picture chooses its own."""
        self.fill(lambda x, y: sdf(x, y - dy), (0, 0, 0, alpha), soft=blur)

    def rgba(self):
        return png.from_floats(self.px)

    def write(self, path):
        png.write(path, self.w, self.h, self.rgba())
