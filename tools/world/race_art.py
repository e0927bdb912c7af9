"""Pictures of the race dashboard: one gear digit per gear, drawn as lit segments on a dark dial."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib.canvas import Canvas, circle, ring, segment, union  # noqa: E402

# Seven segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
DIGITS = {1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc"}


def digit_shape(d, cx, cy, w, h, t):
    x0, x1, y0, ym, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy, cy + h / 2
    segs = {"a": (x0, y0, x1, y0), "b": (x1, y0, x1, ym), "c": (x1, ym, x1, y1), "d": (x0, y1, x1, y1),
            "e": (x0, ym, x0, y1), "f": (x0, y0, x0, ym), "g": (x0, ym, x1, ym)}
    return union(*[segment(*segs[s], t) for s in DIGITS[d]])


def write_gears(folder):
    size = 128
    for gear in range(6):
        c = Canvas(size, size)
        c.fill(circle(64, 64, 60), (0.07, 0.08, 0.1, 0.92))
        c.fill(ring(64, 64, 58, 3), (1.0, 0.55, 0.12, 1))
        c.fill(digit_shape(gear + 1, 64, 62, 34, 62, 5.5), (1.0, 0.9, 0.75, 1))
        c.write(os.path.join(folder, "Gear%d.png" % gear))
