#!/usr/bin/env python3
"""Draws the market's, showroom's and upgrade screen's own textures into data/Resources/UI/Market.

Uses the signed-distance canvas of make_ui.py (same look as the rest of the garage UI).
Run `python3 tools/showroom/make_market_ui.py [names...]`.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "ui"))
from lib import paths  # noqa: E402
from lib.canvas import (circle, rbox, segment, polygon, union, subtract, ring, rotate, vgrad,  # noqa: E402
                        hexc, WHITE)
import make_ui  # noqa: E402
from make_ui import Canvas  # noqa: E402  (saves into make_ui.OUT and keeps a contact sheet)

make_ui.OUT = os.path.join(paths.RESOURCES, "UI", "Market")


def card(name, top, bottom, border, w=200, h=280, emblem=None):
    c = Canvas(w, h)
    m = 8
    body = rbox(w / 2, h / 2, w / 2 - m, h / 2 - m, 22)
    c.shadow(body, 0.45, 7, 4)
    c.fill(body, vgrad(top, bottom, m, h - m))
    inner = rbox(w / 2, h / 2, w / 2 - m - 10, h / 2 - m - 10, 14)
    c.fill(lambda x, y: abs(inner(x, y)) - 1.4, border)
    outer = rbox(w / 2, h / 2, w / 2 - m, h / 2 - m, 22)
    c.fill(lambda x, y: abs(outer(x, y) + 1.5) - 1.5, (1, 1, 1, 0.35))
    if emblem:
        emblem(c, w, h)
    c.save(name)


def back_emblem(c, w, h):
    # A lattice of small diamonds round a big star: the face nobody has seen yet.
    for iy in range(-4, 5):
        for ix in range(-3, 4):
            cx, cy = w / 2 + ix * 26 + (13 if iy % 2 else 0), h / 2 + iy * 26
            if abs(cx - w / 2) > w / 2 - 34 or abs(cy - h / 2) > h / 2 - 34:
                continue
            c.fill(polygon([(cx, cy - 6), (cx + 6, cy), (cx, cy + 6), (cx - 6, cy)]), (1, 1, 1, 0.09))
    pts = []
    for i in range(10):
        r = 46 if i % 2 == 0 else 20
        a = math.radians(-90 + i * 36)
        pts.append((w / 2 + r * math.cos(a), h / 2 + 4 + r * math.sin(a)))
    c.fill(circle(w / 2, h / 2 + 2, 60), (0, 0, 0, 0.25), soft=14)
    c.shadow(polygon(pts), 0.4, 4, 2)
    c.fill(polygon(pts), vgrad(hexc("#fff27a"), hexc("#f2a61a"), h / 2 - 46, h / 2 + 50))


def rays(name, n=14, size=256):
    c = Canvas(size, size)
    cx = cy = size / 2

    def col(x, y):
        d = math.hypot(x - cx, y - cy) / (size / 2)
        a = math.atan2(y - cy, x - cx)
        s = (math.cos(a * n) + 1) / 2
        v = max(0.0, min(1.0, (s - 0.35) / 0.3)) * max(0.0, 1 - d) ** 1.2
        v = max(v, max(0.0, 1 - d / 0.45) ** 2 * 0.8)
        return (1, 1, 1, v)
    c.fill(lambda x, y: -1, col)
    c.save(name)


def cash_stack(name):
    c = Canvas(128, 96)
    for i, (dx, dy) in enumerate([(0, 22), (-4, 12), (3, 2)]):
        bill = rbox(64 + dx, 48 + dy - 10, 46, 18, 4)
        c.shadow(bill, 0.35, 4, 2)
        c.fill(bill, vgrad(hexc("#8fe08a"), hexc("#2d9a4a"), 20 + dy, 56 + dy))
        c.fill(lambda x, y, dx=dx, dy=dy: abs(rbox(64 + dx, 38 + dy, 40, 12, 3)(x, y)) - 0.9, (1, 1, 1, 0.45))
        c.fill(circle(64 + dx, 38 + dy, 8), hexc("#d7ffd0", 0.8))
        c.fill(segment(64 + dx, 32 + dy, 64 + dx, 44 + dy, 1.4), hexc("#1f6e35"))
    c.fill(rbox(64 + 3, 40, 7, 20, 2), hexc("#ffd54a"))
    c.save(name)


def diamond_big(name):
    c = Canvas(128, 128)
    outline = [(20, 48), (38, 22), (90, 22), (108, 48), (64, 110)]
    gem = polygon(outline)
    c.shadow(gem, 0.45, 6, 3)
    c.fill(gem, vgrad(hexc("#b6f7ff"), hexc("#1a6fe0"), 22, 110))
    c.fill(polygon([(20, 48), (108, 48), (64, 110)]), (0.08, 0.3, 0.85, 0.35))
    c.fill(polygon([(38, 22), (64, 48), (90, 22)]), (1, 1, 1, 0.5))
    c.fill(polygon([(20, 48), (38, 22), (48, 48)]), (1, 1, 1, 0.3))
    c.fill(polygon([(48, 48), (64, 110), (80, 48)]), (1, 1, 1, 0.15))
    c.fill(circle(44, 34, 4), (1, 1, 1, 0.9), soft=3)
    c.save(name)


def fill_ring(name, color, width=12, size=128):
    c = Canvas(size, size)
    c.fill(ring(size / 2, size / 2, size / 2 - width / 2 - 4, width), color)
    c.save(name)


def gift_box(name):
    c = Canvas(96, 96)
    box = rbox(48, 60, 32, 26, 4)
    lid = rbox(48, 32, 36, 9, 3)
    c.shadow(union(box, lid), 0.4, 4, 2)
    c.fill(box, vgrad(hexc("#ff7a6a"), hexc("#c72a3a"), 34, 86))
    c.fill(lid, vgrad(hexc("#ff9a85"), hexc("#e0404a"), 23, 41))
    c.fill(rbox(48, 58, 6, 28, 1), hexc("#ffd54a"))
    c.fill(rbox(48, 32, 6, 9, 1), hexc("#ffd54a"))
    c.fill(union(rotate(rbox(38, 18, 10, 5, 4), 38, 18, 25), rotate(rbox(58, 18, 10, 5, 4), 58, 18, -25)),
           hexc("#ffd54a"))
    c.save(name)


# ---------------------------------------------------------------- upgrade line icons (64 x 64, white)
def icon_engine():
    c = Canvas(64, 64)
    block = union(rbox(30, 38, 18, 12, 3), rbox(30, 22, 12, 5, 2), rbox(52, 38, 5, 7, 2), rbox(9, 38, 4, 8, 2))
    shape = subtract(block, union(circle(24, 38, 4), circle(36, 38, 4)))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconEngine")


def icon_turbo():
    c = Canvas(64, 64)
    blades = [rotate(segment(32, 32, 32, 14, 3.2), 32, 32, i * 60 + 15) for i in range(6)]
    shape = union(ring(32, 32, 22, 5), circle(32, 32, 5), *blades)
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconTurbo")


def icon_tire():
    c = Canvas(64, 64)
    notches = [rotate(rbox(32, 8, 1.6, 4, 0.5), 32, 32, i * 24) for i in range(15)]
    spokes = [rotate(rbox(32, 24, 2.2, 6, 1), 32, 32, i * 72) for i in range(5)]
    tyre = subtract(subtract(circle(32, 32, 25), circle(32, 32, 16)), union(*notches))
    shape = union(tyre, ring(32, 32, 13, 2.4), circle(32, 32, 4.5), *spokes)
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconTire")


def icon_gearbox():
    c = Canvas(64, 64)
    shape = union(segment(16, 16, 16, 48, 3.2), segment(32, 16, 32, 48, 3.2), segment(48, 16, 48, 32, 3.2),
                  segment(16, 32, 48, 32, 3.2), *[circle(x, y, 5.5) for x, y in ((16, 16), (32, 16), (48, 16),
                                                                                   (16, 48), (32, 48))])
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconGearbox")


def icon_nitro():
    c = Canvas(64, 64)
    bottle = union(rbox(32, 38, 12, 19, 6), rbox(32, 15, 5, 5, 1), rbox(32, 9, 9, 2.5, 1))
    shape = subtract(bottle, polygon([(34, 27), (26, 40), (32, 40), (29, 50), (38, 36), (32, 36)]))
    c.shadow(bottle, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconNitro")


def icon_suspension():
    c = Canvas(64, 64)
    coils = [segment(18, 16 + i * 8, 46, 20 + i * 8, 2.6) for i in range(5)]
    shape = union(*coils, rbox(32, 10, 16, 3, 1.5), rbox(32, 58, 16, 3, 1.5), segment(32, 10, 32, 58, 1.6))
    c.shadow(shape, 0.4, 3, 2)
    c.fill(shape, WHITE)
    c.save("IconSuspension")


JOBS = {
    "CardBack": lambda: card("CardBack", hexc("#ff9a3a"), hexc("#c2410c"), (1, 1, 1, 0.5), emblem=back_emblem),
    "CardFront": lambda: card("CardFront", hexc("#ffffff"), hexc("#e7eaf1"), hexc("#f2a61a", 0.9)),
    "Rays": lambda: rays("Rays"),
    "CashStack": lambda: cash_stack("CashStack"),
    "DiamondBig": lambda: diamond_big("DiamondBig"),
    "Ring": lambda: fill_ring("Ring", WHITE),
    "RingBack": lambda: fill_ring("RingBack", (1, 1, 1, 0.16)),
    "GiftBox": lambda: gift_box("GiftBox"),
    "IconEngine": icon_engine, "IconTurbo": icon_turbo, "IconTire": icon_tire, "IconGearbox": icon_gearbox,
    "IconNitro": icon_nitro, "IconSuspension": icon_suspension,
}


def main():
    os.makedirs(make_ui.OUT, exist_ok=True)
    only = set(sys.argv[1:]) - {"--sheet"}
    for name, job in JOBS.items():
        if not only or name in only:
            job()
    if "--sheet" in sys.argv:
        make_ui.write_sheet("/tmp/market_sheet.png")


if __name__ == "__main__":
    main()
