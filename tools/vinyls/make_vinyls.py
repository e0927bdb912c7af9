#!/usr/bin/env python3
"""Writes the vinyl textures of the garage: data/Resources/Vinyls/{Plain,Colorful,Camouflage}/NNN.png.

    python3 tools/vinyls/make_vinyls.py            # every vinyl (Plain/000 is the car content's)
    python3 tools/vinyls/make_vinyls.py --sheet /tmp/vinyls.png   # also a contact sheet to look at

Standard library only; the same run always writes the same bytes (seeded noise, no clock).

How a vinyl lands on a car: the body is built of boxes and every face of a box shows the whole
texture, 0..1 across it. On the side and end faces the image's rows run up the panel (its top row
at the top) and its columns along it, mirrored between the left and the right side. So the
designs are drawn in (u, v) = (up, along) and keep to bands, waves and patterns that read well
stretched ten to one along a side and square on a hood, symmetric along v where a mirror would
show.

The paint shader draws rgb * rgb * tint over the paint with the texture's alpha, tint being the
colour the player picks (white at first). Plain vinyls are white shapes, coloured only by the
tint. Colourful and camouflage vinyls carry their own colours; their first texture (000) is shown
untinted, the others take the tint on top.
"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import paths, png  # noqa: E402

OUT = os.path.join(paths.RESOURCES, "Vinyls")
SIZE = 512
AA = 1.5 / SIZE  # edge softness: one and a half pixels


# ------------------------------------------------------------------ small maths
def clamp01(x):
    return 0.0 if x < 0 else 1.0 if x > 1 else x


def smooth(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def edge(d, width=AA):
    """1 inside (d < 0), 0 outside, a soft step `width` wide across d = 0."""
    return clamp01(0.5 - d / (2 * width))


def band(x, lo, hi, width=AA):
    return min(edge(lo - x, width), edge(x - hi, width))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hexcolor(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hsv(h, s, v):
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


class Noise:
    """Value noise on a seeded lattice, summed over octaves (fbm), about 0..1."""

    def __init__(self, seed, cells_u, cells_v, octaves=4):
        rnd = random.Random(seed)
        self.levels = []
        cu, cv = cells_u, cells_v
        for _ in range(octaves):
            grid = [[rnd.random() for _ in range(cv + 1)] for _ in range(cu + 1)]
            self.levels.append((cu, cv, grid))
            cu, cv = cu * 2, cv * 2

    @staticmethod
    def _sample(cu, cv, grid, u, v):
        x, y = u * cu, v * cv
        i, j = min(int(x), cu - 1), min(int(y), cv - 1)
        fx, fy = x - i, y - j
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = grid[i][j] + (grid[i + 1][j] - grid[i][j]) * fx
        b = grid[i][j + 1] + (grid[i + 1][j + 1] - grid[i][j + 1]) * fx
        return a + (b - a) * fy

    def __call__(self, u, v):
        total, amp, norm = 0.0, 1.0, 0.0
        for cu, cv, grid in self.levels:
            total += amp * self._sample(cu, cv, grid, u, v)
            norm += amp
            amp *= 0.5
        return total / norm


class Cells:
    """Seeded points for Voronoi patterns, in a space stretched `aspect` times along v."""

    def __init__(self, seed, count, aspect=1.0):
        rnd = random.Random(seed)
        self.aspect = aspect
        self.points = [(rnd.random(), rnd.random() * aspect, rnd.random()) for _ in range(count)]

    def nearest(self, u, v):
        """(index, distance to the nearest point, distance to the second nearest)."""
        v *= self.aspect
        best, second, index = 9.0, 9.0, 0
        for k, (pu, pv, _) in enumerate(self.points):
            d = (u - pu) ** 2 + (v - pv) ** 2
            if d < best:
                best, second, index = d, best, k
            elif d < second:
                second = d
        return index, math.sqrt(best), math.sqrt(second)


# ------------------------------------------------------------------ PNG
def render(pixel, size=SIZE):
    """pixel(u, v) -> (r, g, b, a) with u up the car's side (0 at the bottom of a panel, the
    image's last row) and v along it (the image's columns)."""
    rows = []
    for y in range(size):
        u = 1 - (y + 0.5) / size
        row = bytearray()
        for x in range(size):
            row.extend(png.byte(c) for c in pixel(u, (x + 0.5) / size))
        rows.append(bytes(row))
    return size, size, rows


# ------------------------------------------------------------------ plain: white shapes, coloured by the tint
WHITE = (1.0, 1.0, 1.0)


def plain(alpha_of):
    return lambda u, v: WHITE + (alpha_of(u, v),)


def side_stripe(u, v):
    # A broad band along the body with a pin line above it.
    return max(band(u, 0.50, 0.70), band(u, 0.75, 0.785))


def twin_stripes(u, v):
    # Two pin-sharp stripes along the whole body, either side of its middle line.
    w = abs(u - 0.5)
    return band(w, 0.04, 0.14)


def lower_fade(u, v):
    # Two-tone: solid along the sills, fading out towards the shoulder.
    return 1 - smooth(0.18, 0.62, u)


def chevrons(u, v):
    # V shapes that point to the middle of every panel.
    w = abs(v - 0.5)
    t = (u * 1.2 + w * 1.6) * 3.0
    stripe = band(t - math.floor(t), 0.0, 0.42, AA * 4)
    return stripe * band(u, 0.10, 0.90)


def flames(u, v):
    # Tongues of fire licking up from the sills, curling as they rise, with a cut line inside.
    n = 6
    phase = v * n + 0.18 * math.sin(u * 9.0)
    wave = 0.5 + 0.5 * math.cos(2 * math.pi * phase)
    height = 0.30 + 0.45 * wave ** 1.6
    outer = edge(u - height, AA * 2)
    cut = band(u - (height - 0.075), -0.014, 0.014)
    return outer * (1 - cut)


def pinstripes(u, v):
    return max(band(u, 0.80, 0.812), band(u, 0.835, 0.847), band(u, 0.20, 0.212))


def wave(u, v):
    # A wave rolling along the body with a thin twin beside it.
    centre = 0.48 + 0.2 * math.sin(2 * math.pi * (v - 0.25))
    d = u - centre
    return max(band(d, -0.065, 0.065), band(d, 0.10, 0.125))


def spikes(u, v):
    # Sharp teeth hanging from the top edge, long and short in turn.
    n = 7
    t = v * n
    k = int(t)
    f = t - k
    length = 0.62 if k % 2 == 0 else 0.38
    tip = abs(f - 0.5) * 2  # 0 at the tooth's middle, 1 at its sides
    return edge((1 - u) - length * (1 - tip), AA * 2) * band(u, 0.0, 1.0)


PLAIN = [side_stripe, twin_stripes, lower_fade, chevrons, flames, pinstripes, wave, spikes]


# ------------------------------------------------------------------ colourful: their own colours
def retro_stripes():
    colors = [hexcolor("ffd23f"), hexcolor("ff8c1a"), hexcolor("f2402e"), hexcolor("8e2bd6")]

    def px(u, v):
        for i, c in enumerate(colors):
            lo = 0.40 + i * 0.09
            a = band(u, lo, lo + 0.07)
            if a > 0:
                return c + (a,)
        return (1, 1, 1, 0)

    return px


def rainbow():
    def px(u, v):
        h = (0.5 - abs(v - 0.5)) * 1.6 + u * 0.25
        a = smooth(0.05, 0.45, u) * (1 - smooth(0.82, 0.95, u))
        return hsv(h, 0.85, 1.0) + (a,)

    return px


def splash():
    rnd = random.Random(31)
    palette = [hexcolor(c) for c in ("ff2e88", "19d3ff", "ffe14d", "6cff5a", "ff7a1a")]
    blobs = [(rnd.random(), rnd.random(), 0.05 + rnd.random() * 0.09, rnd.choice(palette)) for _ in range(26)]
    noise = Noise(32, 6, 12, 3)

    def px(u, v):
        wobble = (noise(u, v) - 0.5) * 0.08
        for bu, bv, r, c in reversed(blobs):
            d = math.hypot(u - bu, (v - bv) * 1.6) - r + wobble
            if d < AA * 2:
                return c + (edge(d, AA * 2),)
        return (1, 1, 1, 0)

    return px


def shards():
    cells = Cells(41, 34, 1.6)
    rnd = random.Random(42)
    palette = [hexcolor(c) for c in ("00e0c6", "ff3d9a", "ffd400", "3a7bff", "ffffff")]
    fills = [rnd.choice(palette) if rnd.random() < 0.7 else None for _ in cells.points]

    def px(u, v):
        k, d1, d2 = cells.nearest(u, v)
        c = fills[k]
        if c is None:
            return (1, 1, 1, 0)
        # A thin gap between shards lets the paint show through as grout.
        return c + (clamp01((d2 - d1) / 0.012),)

    return px


def neon_zigzag():
    cyan, magenta = hexcolor("00f0ff"), hexcolor("ff1fd1")

    def px(u, v):
        t = v * 8
        tri = abs(t - math.floor(t) - 0.5) * 2  # 0..1 triangle wave along the body
        d1 = u - (0.45 + 0.12 * tri)
        d2 = u - (0.62 + 0.12 * tri)
        a1 = band(d1, -0.035, 0.035)
        a2 = band(d2, -0.02, 0.02)
        if a1 >= a2:
            return cyan + (a1,)
        return magenta + (a2,)

    return px


def tricolour():
    white, red, blue = hexcolor("f4f4f4"), hexcolor("d7182a"), hexcolor("1d3fbf")

    def px(u, v):
        bend = 0.06 * math.sin(math.pi * v)
        x = u - bend
        for lo, hi, c in ((0.30, 0.42, blue), (0.42, 0.47, white), (0.47, 0.60, red)):
            a = band(x, lo, hi)
            if a > 0.5:
                return c + (1.0,)
        a = max(band(x, 0.30, 0.60), 0.0)
        return blue + (a,) if x < 0.45 else red + (a,)

    return px


def tiger():
    noise = Noise(61, 4, 10, 3)
    orange, black = hexcolor("ff8a00"), hexcolor("111111")

    def px(u, v):
        warp = (noise(u, v) - 0.5) * 0.9
        t = (v * 6 + warp + u * 0.7) % 1.0
        stripe = band(abs(t - 0.5), 0.0, 0.12 + 0.1 * noise(v, u), AA * 6)
        return mix(orange, black, stripe) + (1.0,)

    return px


def sunburst():
    colors = [hexcolor("ffcf33"), hexcolor("ff5f2e")]

    def px(u, v):
        du, dv = u - 0.5, (v - 0.5) * 1.4
        ang = math.atan2(dv, du) / (2 * math.pi) + 0.5
        r = math.hypot(du, dv)
        k = int(ang * 24)
        a = 1 - smooth(0.55, 0.72, r)
        core = edge(r - 0.12, AA * 2)
        c = colors[k % 2]
        return mix(c, hexcolor("fff4c2"), core) + (max(a, core),)

    return px


COLORFUL = [retro_stripes, rainbow, splash, shards, neon_zigzag, tricolour, tiger, sunburst]


# ------------------------------------------------------------------ camouflage
def layered(seed, base, layers, aspect=2.5, cells=5, alpha=1.0):
    """Blotches: each layer paints where its own noise field rises above its threshold."""
    fields = [Noise(seed + i, cells, int(cells * aspect), 4) for i in range(len(layers))]

    def px(u, v):
        c, a = base, alpha
        for (color, threshold), field in zip(layers, fields):
            t = smooth(threshold - 0.008, threshold + 0.008, field(u, v))
            if t > 0:
                c = mix(c, color, t)
        return c + (a,)

    return px


def woodland():
    return layered(101, hexcolor("b3a57a"), [(hexcolor("4f6b32"), 0.48), (hexcolor("6b4a2b"), 0.55),
                                              (hexcolor("1e1e1a"), 0.62)])


def urban():
    return layered(111, hexcolor("d9d9d9"), [(hexcolor("9a9a9a"), 0.47), (hexcolor("5e5e5e"), 0.56),
                                              (hexcolor("2b2b2b"), 0.64)])


def digital():
    noise_a, noise_b = Noise(121, 5, 12, 3), Noise(122, 5, 12, 3)
    colors = [hexcolor("c9c2ae"), hexcolor("8d8a77"), hexcolor("5b5f4c"), hexcolor("3a3a32")]
    pu, pv = 1 / 40, 1 / 64  # pixel blocks, stretched along the body less than the image is

    def px(u, v):
        qu, qv = (math.floor(u / pu) + 0.5) * pu, (math.floor(v / pv) + 0.5) * pv
        n = noise_a(qu, qv) * 0.7 + noise_b(qv, qu) * 0.3
        k = 0 if n < 0.44 else 1 if n < 0.52 else 2 if n < 0.6 else 3
        return colors[k] + (1.0,)

    return px


def desert():
    return layered(131, hexcolor("e3cfa0"), [(hexcolor("c7a36b"), 0.47), (hexcolor("9b7a4e"), 0.57)], cells=4)


def tiger_camo():
    noise = Noise(141, 3, 6, 4)
    base, green, black = hexcolor("a89e74"), hexcolor("4e5e34"), hexcolor("1d1f18")

    def px(u, v):
        n = noise(u, v)
        t = (u * 9 + (n - 0.5) * 5) % 1.0
        c = base
        c = mix(c, green, band(t, 0.10, 0.42, AA * 8))
        c = mix(c, black, band(t, 0.50, 0.66 + 0.08 * (n - 0.5), AA * 8))
        return c + (1.0,)

    return px


def snow():
    return layered(151, hexcolor("f7f9fb"), [(hexcolor("c8d0d8"), 0.48), (hexcolor("8f9aa6"), 0.58)], cells=6)


def splinter():
    cells = Cells(161, 110, 2.5)
    colors = [hexcolor("8c9470"), hexcolor("5f6b45"), hexcolor("3d3a2e"), hexcolor("b1ae8c")]
    rnd = random.Random(162)
    fills = [rnd.choice(colors) for _ in cells.points]

    def px(u, v):
        # Shear the cells so that the shards lean the same way, like cut tape.
        k, _, _ = cells.nearest(u + 0.35 * v, v)
        return fills[k] + (1.0,)

    return px


def ghost():
    # Dark, half-clear blotches: the paint stays the colour of the car, the camo is a shadow on it.
    field = Noise(171, 5, 12, 4)

    def px(u, v):
        n = field(u, v)
        return hexcolor("101010") + (0.6 * smooth(0.5, 0.515, n) + 0.2 * smooth(0.6, 0.615, n),)

    return px


CAMOUFLAGE = [woodland, urban, digital, desert, tiger_camo, snow, splinter, ghost]


# ------------------------------------------------------------------ the families
def families():
    """(folder, [(name, pixel function)]); Plain starts at 001 beside the car content's empty 000."""
    return [
        ("Plain", [("%03d" % (i + 1), plain(f)) for i, f in enumerate(PLAIN)]),
        ("Colorful", [("%03d" % i, f()) for i, f in enumerate(COLORFUL)]),
        ("Camouflage", [("%03d" % i, f()) for i, f in enumerate(CAMOUFLAGE)]),
    ]


def contact_sheet(images, path, thumb=128, columns=8):
    """Thumbnails over a grey check so that clear parts show as clear."""
    rows_needed = (len(images) + columns - 1) // columns
    width, height = columns * thumb, rows_needed * thumb
    canvas = [[(0.5, 0.5, 0.5)] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            canvas[y][x] = (0.62, 0.62, 0.64) if ((x // 16) + (y // 16)) % 2 else (0.45, 0.45, 0.47)
    for n, (w, h, rows) in enumerate(images):
        ox, oy = (n % columns) * thumb, (n // columns) * thumb
        step = w // thumb
        for ty in range(thumb):
            row = rows[ty * step]
            for tx in range(thumb):
                i = tx * step * 4
                r, g, b, a = row[i] / 255, row[i + 1] / 255, row[i + 2] / 255, row[i + 3] / 255
                under = canvas[oy + ty][ox + tx]
                canvas[oy + ty][ox + tx] = tuple(under[k] + ((r, g, b)[k] - under[k]) * a for k in range(3))
    out = bytearray()
    for y in range(height):
        for x in range(width):
            out.extend(png.byte(c) for c in canvas[y][x])
            out.append(255)
    png.write(path, width, height, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sheet", help="also write a contact sheet of every vinyl to this PNG")
    parser.add_argument("--only", nargs="*", help="write only these, as Family/NNN")
    args = parser.parse_args()
    made = []
    for folder, vinyls in families():
        os.makedirs(os.path.join(OUT, folder), exist_ok=True)
        for name, pixel in vinyls:
            if args.only and folder + "/" + name not in args.only:
                continue
            image = render(pixel)
            png.write(os.path.join(OUT, folder, name + ".png"), image[0], image[1], b"".join(image[2]))
            made.append(image)
            print("Vinyls/%s/%s" % (folder, name))
    if args.sheet:
        contact_sheet(made, args.sheet)
        print("sheet:", args.sheet)


if __name__ == "__main__":
    main()
