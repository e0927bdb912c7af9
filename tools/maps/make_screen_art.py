#!/usr/bin/env python3
"""Draws the small pictures of the map list and the settings panel:

  UI/Maps/Vortex.png         the burst of rays behind "map unlocked" (white: the widget tints it)
  UI/Maps/IconInfo.png       the "i" of the map list's info button
  UI/Maps/PictureFrame.png   the rim round a map picture (nine-sliced)
  UI/Maps/Backdrop.png       the chart-table backdrop of the map list
  UI/Settings/Icon*.png      one icon per settings row: units, graphics, steering, camera, sound

Shapes are signed distance fields, anti-aliased at any size. Only the standard library is needed:
run `python3 tools/maps/make_screen_art.py`.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import canvas, paths  # noqa: E402
from lib.canvas import WHITE, circle, polygon, rbox, ring, segment, subtract, union  # noqa: E402

RES = os.path.join(paths.RESOURCES, "UI")


class Canvas(canvas.Canvas):
    def save(self, rel):
        self.write(os.path.join(RES, rel))
        print(paths.shown(os.path.join(RES, rel)))


def vortex():
    n = 256
    c = Canvas(n, n)
    mid = n / 2
    rays = 18

    def rays_color(x, y):
        dx, dy = x - mid, y - mid
        r = math.hypot(dx, dy) / mid
        ang = math.atan2(dy, dx)
        band = 0.5 + 0.5 * math.cos(ang * rays)
        a = max(0.0, min(1.0, (band - 0.35) * 3)) * max(0.0, 1 - r) ** 1.3
        glow = max(0.0, 1 - r * 1.8) ** 2
        return (1, 1, 1, min(1.0, a * 0.9 + glow * 0.8))

    c.fill(lambda x, y: -1, rays_color)
    c.save("Maps/Vortex.png")


def icon_info():
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 27), (0.25, 0.62, 0.95, 1))
    c.fill(ring(32, 32, 27, 3), (1, 1, 1, 0.9))
    c.fill(circle(32, 19, 4.2), WHITE)
    c.fill(rbox(32, 38, 3.6, 12, 1.5), WHITE)
    c.save("Maps/IconInfo.png")


def picture_frame():
    # A light rim with rounded inner corners; the middle stays clear so the picture shows.
    n = 48
    c = Canvas(n, n)
    c.fill(subtract(rbox(24, 24, 24, 24, 10), rbox(24, 24, 21, 21, 7)), (0.85, 0.88, 0.93, 0.9))
    c.fill(subtract(rbox(24, 24, 21, 21, 7), rbox(24, 24, 19.5, 19.5, 5.5)), (0, 0, 0, 0.35))
    c.save("Maps/PictureFrame.png")


def backdrop():
    # A dark chart table: a soft light in the middle, a fine grid and faint height contours.
    w, h = 640, 360
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
            light = max(0.0, 1 - (dx * dx * 0.8 + dy * dy) * 0.7)
            r, g, b = 0.035 + 0.05 * light, 0.05 + 0.065 * light, 0.085 + 0.09 * light
            if x % 32 == 0 or y % 32 == 0:
                r, g, b = r + 0.025, g + 0.035, b + 0.05
            height = math.sin(x * 0.021 + math.sin(y * 0.017) * 2.2) + math.cos(y * 0.026 - math.sin(x * 0.011) * 1.7)
            band = abs((height * 3) % 1 - 0.5)
            if band < 0.035:
                r, g, b = r + 0.03, g + 0.045, b + 0.06
            c.px[y * w + x] = [r, g, b, 1.0]
    c.save("Maps/Backdrop.png")


ICON = (0.92, 0.94, 0.97, 1)
ACCENT = (1.0, 0.55, 0.12, 1)


def icon_units():
    # An odometer dial: an arc, ticks and a needle.
    c = Canvas(64, 64)
    arc = subtract(ring(32, 36, 24, 5), rbox(32, 58, 30, 12))
    c.fill(arc, ICON)
    for k in range(7):
        a = math.radians(200 - k * 220 / 6)
        x0, y0 = 32 + math.cos(a) * 15, 36 - math.sin(a) * 15
        x1, y1 = 32 + math.cos(a) * 19, 36 - math.sin(a) * 19
        c.fill(segment(x0, y0, x1, y1, 1.4), ICON)
    c.fill(segment(32, 36, 45, 22, 2.6), ACCENT)
    c.fill(circle(32, 36, 4.5), ICON)
    c.save("Settings/IconUnits.png")


def icon_graphics():
    # A screen with a mountain and a sun.
    c = Canvas(64, 64)
    c.fill(subtract(rbox(32, 28, 26, 19, 4), rbox(32, 28, 21, 14, 1.5)), ICON)
    c.fill(rbox(32, 53, 11, 2.5, 1.2), ICON)
    c.fill(rbox(32, 48, 2.5, 3.5), ICON)
    c.fill(polygon([(13, 40), (26, 24), (34, 33), (39, 28), (51, 40)]), ACCENT)
    c.fill(circle(44, 20, 3.6), ICON)
    c.save("Settings/IconGraphics.png")


def icon_steering():
    c = Canvas(64, 64)
    c.fill(ring(32, 32, 23, 6), ICON)
    c.fill(circle(32, 34, 6.5), ACCENT)
    c.fill(union(segment(10, 30, 26, 33, 3.2), segment(54, 30, 38, 33, 3.2), segment(32, 40, 32, 54, 3.2)), ICON)
    c.save("Settings/IconSteering.png")


def icon_camera():
    c = Canvas(64, 64)
    c.fill(rbox(32, 35, 25, 17, 5), ICON)
    c.fill(rbox(24, 16, 8, 4, 2), ICON)
    c.fill(circle(32, 35, 11.5), (0.16, 0.18, 0.22, 1))
    c.fill(circle(32, 35, 8), ACCENT)
    c.fill(circle(29, 32, 2.5), (1, 1, 1, 0.8))
    c.save("Settings/IconCamera.png")


def icon_sound():
    c = Canvas(64, 64)
    c.fill(union(rbox(15, 32, 6, 8, 1.5), polygon([(17, 25), (31, 12), (31, 52), (17, 39)])), ICON)
    for r, w in ((12, 4), (21, 4)):
        wave = subtract(ring(31, 32, r, w), polygon([(31, 0), (31, 64), (0, 64), (0, 0)]))
        wave = subtract(wave, polygon([(31, 32), (64, -8), (0, -8)]))
        wave = subtract(wave, polygon([(31, 32), (64, 72), (0, 72)]))
        c.fill(wave, ACCENT)
    c.save("Settings/IconSound.png")


if __name__ == "__main__":
    vortex()
    icon_info()
    picture_frame()
    backdrop()
    icon_units()
    icon_graphics()
    icon_steering()
    icon_camera()
    icon_sound()
