"""Boards that say what a place is from a block away: one over each shop's hall and one over the
race gate, a picture that reads in any language (a car, a wrench, a chequered flag) beside a word
drawn in strokes (the engine draws text only in the UI). Lit from inside, so they read at night.
Also the mark the waypoint leaves on the minimap.

  data/Resources/World/Signs/<Name>.png, World/Signs/<Name>.mat, World/WaypointMark.mat
"""
import os

import content as cw
from lib.canvas import Canvas, circle, polygon, rbox, ring, segment
from scene import node

W, H = 1024, 192
FOLDER = "World/Signs/"

# Strokes of each letter on a 4 x 6 grid, y down: polylines.
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.8, 3.7), (3.2, 3.7)]],
    "C": [[(4, 0.9), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5.1)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 0.9), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.4), (2.2, 3.4)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 0.9), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5.1)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    " ": [],
}

# name -> the word, the board's colour, the word's colour, the picture.
SIGNS = {
    "CarShop": ("CAR SHOP", (0.1, 0.3, 0.68, 1), (1, 1, 1, 1), "car"),
    "TuningShop": ("TUNING", (0.9, 0.45, 0.08, 1), (1, 1, 1, 1), "wrench"),
    "RaceGate": ("RACE", (0.08, 0.09, 0.11, 1), (1.0, 0.62, 0.12, 1), "flag"),
}


def _word(c, text, x0, y0, unit, colour):
    r = unit * 0.55
    x = x0
    for ch in text:
        for line in GLYPHS[ch]:
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                a = (x + ax * unit, y0 + ay * unit)
                b = (x + bx * unit, y0 + by * unit)
                bounds = (int(min(a[0], b[0]) - r - 2), int(min(a[1], b[1]) - r - 2),
                          int(max(a[0], b[0]) + r + 3), int(max(a[1], b[1]) + r + 3))
                c.fill(segment(a[0], a[1], b[0], b[1], r), colour, bounds=bounds)
        x += unit * 5.6


def _picture(c, kind, cx, cy, colour):
    b = (int(cx - 80), int(cy - 80), int(cx + 80), int(cy + 80))
    if kind == "car":
        c.fill(rbox(cx, cy + 12, 70, 22, 10), colour, bounds=b)
        c.fill(polygon([(cx - 38, cy - 8), (cx - 20, cy - 38), (cx + 24, cy - 38), (cx + 44, cy - 8)]), colour,
               bounds=b)
        for wx in (cx - 40, cx + 40):
            c.fill(circle(wx, cy + 36, 17), (0.08, 0.08, 0.1, 1), bounds=b)
            c.fill(circle(wx, cy + 36, 7), (0.8, 0.8, 0.82, 1), bounds=b)
    elif kind == "wrench":
        c.fill(segment(cx - 44, cy + 44, cx + 22, cy - 22, 13), colour, bounds=b)
        c.fill(ring(cx + 32, cy - 32, 26, 11), colour, bounds=b)
    else:
        c.fill(segment(cx - 52, cy - 62, cx - 52, cy + 66, 5), (0.85, 0.85, 0.85, 1), bounds=b)
        for i in range(4):
            for j in range(3):
                col = (1, 1, 1, 1) if (i + j) % 2 == 0 else (0.02, 0.02, 0.02, 1)
                c.fill(rbox(cx - 32 + i * 26, cy - 46 + j * 26, 13, 13), col, bounds=b)


def sign(name):
    word, board, ink, picture = SIGNS[name]
    c = Canvas(W, H)
    c.fill(rbox(W / 2, H / 2, W / 2 - 2, H / 2 - 2, 22), board)
    inner = rbox(W / 2, H / 2, W / 2 - 10, H / 2 - 10, 16)
    c.fill(lambda x, y: abs(inner(x, y) + 3) - 3, (1, 1, 1, 0.85))  # a light rim
    _picture(c, picture, 110, H / 2, ink)
    unit = 16
    width = unit * (5.6 * len(word) - 1.6)
    _word(c, word, 220 + (W - 240 - width) / 2, H / 2 - 3 * unit, unit, ink)
    c.write(os.path.join(cw.RESOURCES, FOLDER + name + ".png"))
    # Unlit: a board lit from inside reads the same by day and by night.
    cw.write_material(FOLDER + name, "Unlit", colors={"_Color": [1, 1, 1, 1]}, textures={"_MainTex": FOLDER + name})


_written = False


def write_all():
    """The boards' pictures and materials, and the waypoint's mark (written once per run)."""
    global _written
    if _written:
        return
    _written = True
    for name in SIGNS:
        sign(name)
    cw.write_material("World/WaypointMark", "Emissive", colors={"_Color": [0.95, 0.2, 0.75, 1]},
                      floats={"_Intensity": 1.4})


def board(name, x, y, z, width, yaw=0):
    """A board of the given width (its height follows the picture) with its face toward -z."""
    write_all()
    return node(name + "Sign", pos=[round(x, 2), round(y, 2), round(z, 2)], rot=[0, yaw, 0],
                scale=[width, round(width * H / W, 3), 0.3],
                comps=[{"type": "MeshRenderer", "mesh": "Primitives/Cube", "materials": [FOLDER + name],
                        "castShadows": False}])
