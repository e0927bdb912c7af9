#!/usr/bin/env python3
"""Draws the driving controls' pictures into data/Resources/UI/Controls: pedals, handbrake lever,
nitro button, steering arrows, steering wheel, tilt badge and the small round buttons of the drive
(pause, camera, reset, headlights). Signed distance fields from the UI texture generator, standard library only:
run `python3 tools/controls/make_control_art.py`."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import paths  # noqa: E402
from lib.canvas import (WHITE, Canvas, circle, hexc, intersect, polygon, rbox, ring, rotate, segment,  # noqa: E402
                        subtract, union, vgrad)

OUT = os.path.join(paths.RESOURCES, "UI", "Controls")
PLATE_TOP, PLATE_BOTTOM = hexc("#3a4150", 0.92), hexc("#161a22", 0.92)
RIM = hexc("#aab4c4")


def save(c, name):
    c.write(os.path.join(OUT, name + ".png"))
    print(paths.shown(os.path.join(OUT, name)))


def pedal(name, w, h, ribs, accent):
    c = Canvas(w, h)
    body = rbox(w / 2, h / 2, w / 2 - 8, h / 2 - 8, 18)
    c.shadow(body, 0.45, 8, 4)
    c.fill(body, vgrad(PLATE_TOP, PLATE_BOTTOM, 8, h - 8))
    c.fill(subtract(body, rbox(w / 2, h / 2, w / 2 - 13, h / 2 - 13, 14)), RIM)
    # Rubber ribs across the pad, and a coloured strip at the heel that says which pedal it is.
    step = (h - 70) / ribs
    for i in range(ribs):
        y = 28 + i * step + step / 2
        c.fill(rbox(w / 2, y, w / 2 - 26, 4, 3), hexc("#0b0d12", 0.95))
        c.fill(rbox(w / 2, y - 2, w / 2 - 28, 1.2, 1), hexc("#59637a", 0.8))
    c.fill(rbox(w / 2, h - 30, w / 2 - 26, 8, 6), accent)
    save(c, name)


def handbrake():
    w, h = 128, 256
    c = Canvas(w, h)
    base = rbox(w / 2, h - 36, 44, 26, 12)
    lever = segment(w / 2, h - 44, w / 2, 48, 17)
    grip = segment(w / 2, 92, w / 2, 34, 22)
    c.shadow(union(base, lever, grip), 0.45, 8, 4)
    c.fill(base, vgrad(PLATE_TOP, PLATE_BOTTOM, h - 62, h - 10))
    c.fill(lever, vgrad(hexc("#c9d1dc"), hexc("#6f7a8c"), 40, h - 40))
    c.fill(grip, vgrad(hexc("#2a2f3a"), hexc("#0f1218"), 20, 110))
    for i in range(4):
        c.fill(rbox(w / 2, 46 + i * 12, 19, 2, 1.5), hexc("#4b5466"))
    c.fill(circle(w / 2, 20, 11), hexc("#ff3b30"))
    c.fill(circle(w / 2, 18, 5), hexc("#ff9c94", 0.8))
    save(c, "HandBrake")


def round_button(name, symbol, top, bottom, size=192):
    c = Canvas(size, size)
    r = size / 2 - 10
    disc = circle(size / 2, size / 2, r)
    c.shadow(disc, 0.45, 8, 4)
    c.fill(disc, vgrad(top, bottom, 10, size - 10))
    c.fill(ring(size / 2, size / 2, r - 3, 5), (1, 1, 1, 0.35))
    c.fill(intersect(disc, circle(size / 2, size * 0.1, size * 0.62)), (1, 1, 1, 0.08))
    symbol(c, size)
    save(c, name)


def arrow_symbol(right):
    def draw(c, s):
        k = s / 192
        pts = [(70, 48), (130, 96), (70, 144), (58, 128), (100, 96), (58, 64)]
        pts = [(x * k, y * k) for x, y in pts]
        if not right:
            pts = [(s - x, y) for x, y in pts]
        c.shadow(polygon(pts), 0.4, 4, 3)
        c.fill(polygon(pts), WHITE)
    return draw


def nitro_symbol(c, s):
    k = s / 192
    bottle = union(rbox(96 * k, 108 * k, 30 * k, 46 * k, 14 * k), rbox(96 * k, 58 * k, 12 * k, 12 * k, 4 * k))
    c.shadow(bottle, 0.4, 4, 3)
    c.fill(bottle, vgrad(hexc("#e8f6ff"), hexc("#8fd3ff"), 40 * k, 150 * k))
    c.fill(rbox(96 * k, 44 * k, 18 * k, 5 * k, 2 * k), hexc("#2b3340"))
    # A lightning bolt across the bottle.
    bolt = polygon([(104 * k, 78 * k), (80 * k, 114 * k), (96 * k, 114 * k), (88 * k, 142 * k), (114 * k, 102 * k),
                    (98 * k, 102 * k)])
    c.fill(bolt, hexc("#0a5fd6"))


def pause_symbol(c, s):
    k = s / 192
    bars = union(rbox(74 * k, 96 * k, 13 * k, 40 * k, 5 * k), rbox(118 * k, 96 * k, 13 * k, 40 * k, 5 * k))
    c.shadow(bars, 0.4, 4, 3)
    c.fill(bars, WHITE)


def camera_symbol(c, s):
    k = s / 192
    body = rbox(90 * k, 100 * k, 44 * k, 30 * k, 8 * k)
    lens = polygon([(134 * k, 88 * k), (160 * k, 72 * k), (160 * k, 128 * k), (134 * k, 112 * k)])
    shape = subtract(union(body, lens), circle(84 * k, 100 * k, 14 * k))
    c.shadow(shape, 0.4, 4, 3)
    c.fill(shape, WHITE)


def reset_symbol(c, s):
    k = s / 192
    arc = subtract(ring(96 * k, 100 * k, 38 * k, 12 * k), polygon([(96 * k, 100 * k), (150 * k, 30 * k), (170 * k, 90 * k)]))
    head = polygon([(128 * k, 44 * k), (150 * k, 82 * k), (112 * k, 80 * k)])
    shape = union(arc, head)
    c.shadow(shape, 0.4, 4, 3)
    c.fill(shape, WHITE)


def headlights_symbol(c, s):
    # The dashboard's headlight sign: a lamp facing left with three beams.
    k = s / 192
    lamp = subtract(circle(118 * k, 96 * k, 34 * k), rbox(150 * k, 96 * k, 18 * k, 40 * k))
    lamp = union(lamp, rbox(126 * k, 96 * k, 6 * k, 34 * k, 3 * k))
    beams = union(*[segment(50 * k, y * k, 80 * k, y * k, 5 * k) for y in (70, 96, 122)])
    shape = union(lamp, beams)
    c.shadow(shape, 0.4, 4, 3)
    c.fill(shape, WHITE)


def steering_wheel():
    s = 256
    c = Canvas(s, s)
    cx = cy = s / 2
    rim = ring(cx, cy, 104, 26)
    spokes = union(segment(cx, cy, cx - 98, cy + 14, 12), segment(cx, cy, cx + 98, cy + 14, 12),
                   segment(cx, cy, cx, cy + 100, 14))
    hub = circle(cx, cy + 8, 30)
    shape = union(rim, spokes, hub)
    c.shadow(shape, 0.5, 10, 5)
    c.fill(rim, vgrad(hexc("#3b414d"), hexc("#14171d"), 10, s - 10))
    c.fill(ring(cx, cy, 112, 4), (1, 1, 1, 0.18))
    # Finger grips round the rim.
    for i in range(24):
        a = i * 15
        c.fill(rotate(rbox(cx, cy - 104, 2, 9, 1.5), cx, cy, a), hexc("#0c0e12", 0.8))
    c.fill(spokes, vgrad(hexc("#9aa4b4"), hexc("#58616f"), cy - 20, cy + 110))
    c.fill(hub, vgrad(hexc("#2c323c"), hexc("#111419"), cy - 22, cy + 38))
    c.fill(circle(cx, cy + 8, 12), hexc("#ff7a1a"))
    # The marker at the top, so a turn of the wheel shows.
    c.fill(rbox(cx, cy - 104, 9, 14, 3), hexc("#ff7a1a"))
    save(c, "SteeringWheel")


def tilt_badge():
    w, h = 220, 140
    c = Canvas(w, h)
    phone = rotate(rbox(w / 2, h / 2, 62, 34, 10), w / 2, h / 2, -14)
    screen = rotate(rbox(w / 2, h / 2, 52, 26, 5), w / 2, h / 2, -14)
    c.shadow(phone, 0.4, 6, 3)
    c.fill(phone, hexc("#1c2029", 0.95))
    c.fill(screen, vgrad(hexc("#2d6fd6", 0.9), hexc("#1b3f80", 0.9), 30, 110))
    for side in (-1, 1):
        arc = intersect(ring(w / 2, h / 2, 92, 6), polygon([(w / 2, h / 2), (w / 2 + side * 130, 0),
                                                             (w / 2 + side * 130, h)]))
        c.fill(arc, (1, 1, 1, 0.85))
    save(c, "Tilt")


def main():
    pedal("GasPedal", 128, 224, 7, hexc("#34c759"))
    pedal("BrakePedal", 176, 160, 4, hexc("#ff3b30"))
    handbrake()
    round_button("ArrowLeft", arrow_symbol(False), hexc("#3d4452", 0.9), hexc("#181b22", 0.9))
    round_button("ArrowRight", arrow_symbol(True), hexc("#3d4452", 0.9), hexc("#181b22", 0.9))
    round_button("Nitro", nitro_symbol, hexc("#2e8bff", 0.95), hexc("#0a3d99", 0.95))
    round_button("Pause", pause_symbol, hexc("#3d4452", 0.85), hexc("#181b22", 0.85), size=128)
    round_button("Camera", camera_symbol, hexc("#3d4452", 0.85), hexc("#181b22", 0.85), size=128)
    round_button("Reset", reset_symbol, hexc("#3d4452", 0.85), hexc("#181b22", 0.85), size=128)
    round_button("Headlights", headlights_symbol, hexc("#3d4452", 0.85), hexc("#181b22", 0.85), size=128)
    steering_wheel()
    tilt_badge()


if __name__ == "__main__":
    main()
