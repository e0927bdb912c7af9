#!/usr/bin/env python3
"""Draws the garage's UI textures (panels, buttons, bars, icons) into data/Resources/UI.

Every shape is a signed distance field, so edges come out anti-aliased at any size without
supersampling. Only the standard library is needed: run `python3 tools/ui/make_ui.py`.
Most textures are white or grey so that a widget's colour tints them; icons carry their own colours.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import canvas, paths, png  # noqa: E402
from lib.canvas import (WHITE, circle, hexc, intersect, polygon, rbox, ring, rotate, segment,  # noqa: E402,F401
                        subtract, union, vgrad)

OUT = os.path.join(paths.RESOURCES, "UI")
SHEET = []


class Canvas(canvas.Canvas):
    def save(self, name):
        """Writes OUT/<name>.png (OUT is the folder of the generator running) and keeps the
        picture for the contact sheet."""
        SHEET.append((name, self))
        self.write(os.path.join(OUT, name + ".png"))
        print(paths.shown(os.path.join(OUT, name)))


def write_sheet(path):
    """All textures on a dark and a light strip, to look at them side by side."""
    cell = 200
    cols = 8
    rows = (len(SHEET) + cols - 1) // cols
    w, h = cols * cell, rows * cell
    data = bytearray(w * h * 4)
    for i in range(w * h):
        y = i // w
        shade = 0.16 if (y // cell) % 2 == 0 else 0.55
        data[i * 4:i * 4 + 4] = bytes((int(shade * 255), int(shade * 255), int(shade * 270) if shade < 0.5 else 150, 255))
    for n, (name, cv) in enumerate(SHEET):
        ox, oy = (n % cols) * cell + 4, (n // cols) * cell + 4
        scale = min(1.0, (cell - 8) / max(cv.w, cv.h))
        for y in range(int(cv.h * scale)):
            for x in range(int(cv.w * scale)):
                p = cv.px[int(y / scale) * cv.w + int(x / scale)]
                j = ((oy + y) * w + ox + x) * 4
                a = p[3]
                for k in range(3):
                    data[j + k] = int(max(0, min(255, p[k] * 255 * a + data[j + k] * (1 - a))))
    png.write(path, w, h, data)


# ---------------------------------------------------------------- panels and buttons
def panel(name, w, h, r, top, bottom, border=None, gloss=False):
    c = Canvas(w, h)
    m = 6
    body = rbox(w / 2, h / 2, w / 2 - m, h / 2 - m, r)
    c.shadow(body, 0.3, 5, 2)
    c.fill(body, vgrad(top, bottom, m, h - m))
    if gloss:
        c.fill(intersect(body, rbox(w / 2, m + (h - 2 * m) * 0.25, w / 2 - m, (h - 2 * m) * 0.25, r)), (1, 1, 1, 0.18))
    if border:
        c.fill(ring_box(w, h, m, r, 2.0), border)
    c.save(name)


def ring_box(w, h, m, r, width):
    outer = rbox(w / 2, h / 2, w / 2 - m, h / 2 - m, r)
    return lambda x, y: abs(outer(x, y) + width / 2) - width / 2


def button(name, top, bottom, w=192, h=72, r=22):
    c = Canvas(w, h)
    m = 5
    body = rbox(w / 2, h / 2, w / 2 - m, h / 2 - m, r)
    c.shadow(body, 0.45, 4, 3)
    c.fill(body, vgrad(top, bottom, m, h - m))
    # Upper gloss and a thin light rim make it read as a pressable surface.
    c.fill(intersect(body, rbox(w / 2, m + 2 + (h - 2 * m) * 0.22, w / 2 - m - 4, (h - 2 * m) * 0.2, r * 0.8)), (1, 1, 1, 0.28))
    c.fill(ring_box(w, h, m, r, 1.6), (1, 1, 1, 0.35))
    c.save(name)


# ---------------------------------------------------------------- icons (64 x 64 unless told)
def icon_cash():
    c = Canvas(64, 64)
    coin = circle(32, 32, 26)
    c.shadow(coin, 0.4, 4, 2)
    c.fill(coin, vgrad(hexc("#ffe680"), hexc("#e0a010"), 6, 58))
    c.fill(ring(32, 32, 21, 3), hexc("#b87a08"))
    # A dollar sign: two half rings offset like an S, and the stroke through them.
    upper = intersect(ring(32, 26, 7, 4.5), lambda x, y: -1 if (x < 32 or y < 26) else 1)
    lower = intersect(ring(32, 38, 7, 4.5), lambda x, y: -1 if (x > 32 or y > 38) else 1)
    c.fill(union(upper, lower, segment(32, 14, 32, 50, 1.8)), hexc("#8a5a00"))
    c.save("IconCash")


def icon_diamond():
    c = Canvas(64, 64)
    outline = [(14, 24), (22, 12), (42, 12), (50, 24), (32, 54)]
    gem = polygon(outline)
    c.shadow(gem, 0.4, 4, 2)
    c.fill(gem, vgrad(hexc("#9ff3ff"), hexc("#1a7fe0"), 12, 54))
    c.fill(polygon([(14, 24), (50, 24), (32, 54)]), (0.1, 0.35, 0.85, 0.35))
    c.fill(polygon([(22, 12), (32, 24), (42, 12)]), (1, 1, 1, 0.45))
    c.fill(polygon([(14, 24), (22, 12), (26, 24)]), (1, 1, 1, 0.25))
    c.save("IconDiamond")


def icon_arrow(name, right):
    c = Canvas(64, 64)
    pts = [(22, 12), (46, 32), (22, 52), (18, 46), (35, 32), (18, 18)]
    if not right:
        pts = [(64 - x, y) for x, y in pts]
    c.shadow(polygon(pts), 0.4, 3, 2)
    c.fill(polygon(pts), WHITE)
    c.save(name)


def icon_back():
    c = Canvas(64, 64)
    shape = union(segment(14, 32, 30, 16, 4), segment(14, 32, 30, 48, 4), segment(16, 32, 50, 32, 4))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconBack")


def icon_gear():
    c = Canvas(64, 64)
    teeth = [rotate(rbox(32, 10, 5, 7, 2), 32, 32, i * 45) for i in range(8)]
    shape = subtract(union(circle(32, 32, 18), *teeth), circle(32, 32, 8))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconSettings")


def icon_power():
    c = Canvas(64, 64)
    arc = subtract(ring(32, 34, 17, 5), polygon([(32, 34), (18, 4), (46, 4)]))
    shape = union(arc, segment(32, 10, 32, 32, 2.8))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconExit")


def icon_eye():
    c = Canvas(64, 64)
    lens = intersect(circle(32, 52, 30), circle(32, 12, 30))
    shape = subtract(lens, circle(32, 32, 11))
    c.shadow(lens, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.fill(circle(32, 32, 6.5), WHITE)
    c.save("IconLook")


def icon_upgrade():
    c = Canvas(64, 64)
    shape = union(*[union(segment(16, y + 12, 32, y, 4), segment(48, y + 12, 32, y, 4)) for y in (14, 28, 42)])
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconUpgrade")


def icon_paint():
    c = Canvas(64, 64)
    drop = union(circle(32, 38, 15), polygon([(32, 6), (18, 32), (46, 32)]))
    c.shadow(drop, 0.4, 3, 2)
    c.fill(drop, WHITE)
    c.fill(circle(26, 40, 4), (1, 1, 1, 0.0))
    c.fill(intersect(circle(32, 38, 15), circle(24, 42, 6)), (0.7, 0.7, 0.7, 0.6))
    c.save("IconPaint")


def icon_rim():
    c = Canvas(64, 64)
    spokes = [rotate(rbox(32, 20, 3.2, 10, 1.5), 32, 32, i * 72) for i in range(5)]
    shape = union(ring(32, 32, 24, 6), ring(32, 32, 17, 2.5), circle(32, 32, 5), *spokes)
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconParts")


def icon_car():
    c = Canvas(96, 64)
    body = union(rbox(48, 38, 40, 10, 6), polygon([(26, 30), (36, 16), (64, 16), (76, 30)]))
    shape = subtract(body, union(circle(26, 48, 9), circle(70, 48, 9)))
    windows = union(polygon([(32, 29), (39, 20), (48, 20), (48, 29)]), polygon([(52, 29), (52, 20), (62, 20), (70, 29)]))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(subtract(shape, windows), WHITE)
    c.fill(union(circle(26, 48, 7), circle(70, 48, 7)), WHITE)
    c.save("IconCars")


def icon_wheel():
    c = Canvas(64, 64)
    shape = union(ring(32, 32, 23, 6), circle(32, 32, 6), segment(10, 30, 54, 30, 3), segment(32, 32, 32, 54, 3.5))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconDrive")


def icon_traffic():
    c = Canvas(64, 64)
    housing = rbox(32, 32, 13, 27, 7)
    c.shadow(housing, 0.4, 3, 2)
    c.fill(housing, hexc("#2b2f36"))
    for y, col in ((16, "#ff4b3a"), (32, "#ffc531"), (48, "#3ddc6a")):
        c.fill(circle(32, y, 6.5), hexc(col))
        c.fill(circle(30, y - 2, 2.2), (1, 1, 1, 0.5))
    c.save("IconTraffic")


def icon_road():
    c = Canvas(64, 64)
    road = polygon([(24, 6), (40, 6), (56, 58), (8, 58)])
    c.shadow(road, 0.4, 3, 2)
    c.fill(road, hexc("#3a3f47"))
    for y0 in (10, 26, 42):
        c.fill(polygon([(31, y0), (33, y0), (33.6 + (y0 - 6) / 26, y0 + 10), (30.4 - (y0 - 6) / 26, y0 + 10)]), hexc("#ffd84a"))
    c.save("IconFreeRoam")


def icon_market():
    c = Canvas(64, 64)
    bag = rbox(32, 38, 20, 18, 5)
    handle = intersect(ring(32, 22, 10, 4), lambda x, y: y - 24)
    c.shadow(union(bag, handle), 0.4, 3, 2)
    c.fill(handle, WHITE)
    c.fill(bag, WHITE)
    c.fill(segment(32, 28, 32, 48, 0.1), WHITE)
    c.save("IconMarket")


def icon_lock():
    c = Canvas(64, 64)
    shackle = intersect(ring(32, 26, 11, 5), lambda x, y: y - 28)
    body = rbox(32, 40, 18, 14, 4)
    c.shadow(union(shackle, body), 0.4, 3, 2)
    c.fill(shackle, hexc("#d8dde6"))
    c.fill(body, vgrad(hexc("#ffd25e"), hexc("#d28a12"), 26, 54))
    c.fill(union(circle(32, 38, 4), rbox(32, 45, 1.8, 5, 1)), hexc("#6b4300"))
    c.save("IconLock")


def icon_check():
    c = Canvas(64, 64)
    shape = union(segment(14, 34, 27, 47, 4.5), segment(27, 47, 50, 18, 4.5))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconCheck")


def icon_cross():
    c = Canvas(64, 64)
    shape = union(segment(18, 18, 46, 46, 4.5), segment(46, 18, 18, 46, 4.5))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconClose")


def icon_star():
    c = Canvas(64, 64)
    pts = []
    for i in range(10):
        r = 26 if i % 2 == 0 else 11
        a = math.radians(-90 + i * 36)
        pts.append((32 + r * math.cos(a), 34 + r * math.sin(a)))
    c.shadow(polygon(pts), 0.4, 3, 2)
    c.fill(polygon(pts), vgrad(hexc("#fff27a"), hexc("#f2a61a"), 8, 58))
    c.save("IconStar")


def icon_rotate():
    c = Canvas(64, 64)
    arc = subtract(ring(32, 32, 18, 5), polygon([(32, 32), (64, 20), (64, 44)]))
    head = polygon([(44, 10), (56, 22), (42, 26)])
    c.shadow(union(arc, head), 0.4, 3, 2)
    c.fill(union(arc, head), WHITE)
    c.save("IconRotate")


# ---------------------------------------------------------------- bars, faders, backdrops
def bar(name, top, bottom, w=256, h=24):
    c = Canvas(w, h)
    body = rbox(w / 2, h / 2, w / 2 - 2, h / 2 - 3, h / 2 - 3)
    c.fill(body, vgrad(top, bottom, 3, h - 3))
    c.fill(intersect(body, rbox(w / 2, h * 0.3, w / 2 - 6, h * 0.12, h * 0.12)), (1, 1, 1, 0.3))
    c.save(name)


def solid(name, color, w=8, h=8):
    c = Canvas(w, h)
    c.fill(lambda x, y: -1, color)
    c.save(name)


def top_bar():
    c = Canvas(256, 64)
    c.fill(lambda x, y: -1, vgrad((0.05, 0.06, 0.09, 0.92), (0.05, 0.06, 0.09, 0.0), 0, 64))
    c.fill(rbox(128, 1.5, 128, 1.5, 0), hexc("#ff8a1f", 0.9))
    c.save("TopBar")


def vignette():
    w = h = 128
    c = Canvas(w, h)
    def col(x, y):
        d = math.hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2))
        return (0, 0, 0, max(0.0, min(1.0, (d - 0.55) * 1.1)) * 0.8)
    c.fill(lambda x, y: -1, col)
    c.save("Vignette")


def glow():
    w = h = 128
    c = Canvas(w, h)
    c.fill(lambda x, y: -1, lambda x, y: (1, 1, 1, max(0.0, 1 - math.hypot(x - 64, y - 64) / 64) ** 2))
    c.save("Glow")


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    jobs = {
        "Panel": lambda: panel("Panel", 128, 128, 26, hexc("#ffffff"), hexc("#dfe3ea"), border=(1, 1, 1, 0.6)),
        "PanelDark": lambda: panel("PanelDark", 128, 128, 26, (0.13, 0.15, 0.2, 0.94), (0.06, 0.07, 0.1, 0.94),
                                   border=hexc("#ff8a1f", 0.55), gloss=True),
        "PanelGlass": lambda: panel("PanelGlass", 128, 128, 20, (0.1, 0.12, 0.16, 0.7), (0.04, 0.05, 0.07, 0.7),
                                    border=(1, 1, 1, 0.18)),
        "Pill": lambda: panel("Pill", 192, 64, 26, (0.08, 0.09, 0.12, 0.85), (0.03, 0.04, 0.06, 0.85), border=(1, 1, 1, 0.25)),
        "Button": lambda: button("Button", hexc("#ffffff"), hexc("#c9ced8")),
        "ButtonOrange": lambda: button("ButtonOrange", hexc("#ffb347"), hexc("#f0670f")),
        "ButtonBlue": lambda: button("ButtonBlue", hexc("#6fd0ff"), hexc("#1769d6")),
        "ButtonGreen": lambda: button("ButtonGreen", hexc("#8ef07a"), hexc("#1d9c3c")),
        "ButtonRed": lambda: button("ButtonRed", hexc("#ff8a7a"), hexc("#c9242a")),
        "ButtonDark": lambda: button("ButtonDark", hexc("#4a5262"), hexc("#1e232c")),
        "ButtonRound": lambda: button("ButtonRound", hexc("#4a5262"), hexc("#1e232c"), w=96, h=96, r=44),
        "BarFill": lambda: bar("BarFill", hexc("#ffcf5a"), hexc("#ff6a12")),
        "BarBack": lambda: bar("BarBack", (1, 1, 1, 0.18), (1, 1, 1, 0.1)),
        "White": lambda: solid("White", WHITE),
        "TopBar": top_bar,
        "Vignette": vignette,
        "Glow": glow,
        "IconCash": icon_cash, "IconDiamond": icon_diamond,
        "IconArrowLeft": lambda: icon_arrow("IconArrowLeft", False),
        "IconArrowRight": lambda: icon_arrow("IconArrowRight", True),
        "IconBack": icon_back, "IconSettings": icon_gear, "IconExit": icon_power, "IconLook": icon_eye,
        "IconUpgrade": icon_upgrade, "IconPaint": icon_paint, "IconParts": icon_rim, "IconCars": icon_car,
        "IconDrive": icon_wheel, "IconTraffic": icon_traffic, "IconFreeRoam": icon_road, "IconMarket": icon_market,
        "IconLock": icon_lock, "IconCheck": icon_check, "IconClose": icon_cross, "IconStar": icon_star,
        "IconRotate": icon_rotate,
    }
    sheet = None
    if "--sheet" in only:
        only.discard("--sheet")
        sheet = "/tmp/ui_sheet.png"
    for name, job in jobs.items():
        if not only or name in only:
            job()
    if sheet:
        write_sheet(sheet)


if __name__ == "__main__":
    main()
