"""Small writers shared by the car content generators: JSON objects in the engine's template
form, material files and PNG textures, all from the standard library."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files, paths, png, scene  # noqa: E402

RESOURCES = paths.RESOURCES


r4 = scene.rounded
node = scene.node
renderer = scene.renderer


def mesh(name, shape, pos, size, material, rot=None, children=None, cast=True):
    return node(name, pos=pos, rot=rot, scale=size, comps=[renderer(shape, material, cast)], children=children)


def box(name, material, x0, x1, y0, y1, z0, z1, rot=None):
    """An axis-aligned box from its bounds (before `rot`, which turns it about its centre)."""
    return mesh(name, "Box", ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (abs(x1 - x0), abs(y1 - y0), abs(z1 - z0)),
                material, rot)


def beam(name, material, a, b, thickness, depth):
    """A box whose long (z) axis runs from point a to point b in the y-z plane at a's x."""
    dy, dz = b[1] - a[1], b[2] - a[2]
    length = math.hypot(dy, dz)
    pitch = -math.degrees(math.atan2(dy, dz))
    centre = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
    return mesh(name, "Box", centre, (thickness, depth, length), material, (pitch, 0, 0))


def write_json(rel_path, obj):
    files.write_json(os.path.join(RESOURCES, rel_path), obj)


def write_material(rel_path, shader, colors=None, floats=None, textures=None, render_queue=None, comment=None):
    m = {}
    if comment:
        m["comment"] = comment
    m["shader"] = shader
    if render_queue is not None:
        m["renderQueue"] = render_queue
    if colors:
        m["colors"] = {k: r4(list(v)) for k, v in colors.items()}
    if floats:
        m["floats"] = r4(floats)
    if textures:
        m["textures"] = textures
    write_json(rel_path + ".mat", m)


def write_png(rel_path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1; row 0 at the top."""
    png.write(os.path.join(RESOURCES, rel_path + ".png"), width, height,
              png.from_floats(pixel(x, y) for y in range(height) for x in range(width)))


def write_wav(rel_path, samples, rate=22050):
    """Mono 16-bit PCM from floats -1..1."""
    files.write_wav(os.path.join(RESOURCES, rel_path + ".wav"), samples, rate)
