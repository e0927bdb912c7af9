"""Scene-object builders in the engine's JSON form, for the world generator."""
import functools
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import scene  # noqa: E402


# The world keeps its positions to the millimetre.
r4 = functools.partial(scene.rounded, digits=3)
node = functools.partial(scene.node, digits=3)
renderer = scene.renderer


def box_mesh(name, material, center, size, heading=0.0, collide=False, cast=True, tag=None, children=None):
    """A box of `size` at `center`, turned `heading` degrees about y; with a collider when asked."""
    comps = [renderer("Box", material, cast)]
    if collide:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return node(name, pos=center, rot=[0, heading, 0], scale=size, comps=comps, tag=tag, children=children)


def box_collider(name, center, size, heading=0.0, tag=None, friction=None):
    c = {"type": "BoxCollider", "size": list(size)}
    if friction is not None:
        c["friction"] = friction
    return node(name, pos=center, rot=[0, heading, 0], comps=[c], tag=tag)


def trigger(name, center, size, comps=None, tag=None, heading=0.0):
    return node(name, pos=center, rot=[0, heading, 0], tag=tag,
                comps=[{"type": "BoxCollider", "size": list(size), "isTrigger": True}] + (comps or []))


def heading_of(a, b):
    """Degrees about y from point a to point b on the ground (0 faces +z, 90 faces +x)."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def auto_headlights():
    """The car's headlights follow dusk and dawn (the pause menu's switch still overrides them)."""
    return node("AutoHeadlights", comps=[{"type": "AutoHeadlights", "drivePause": "@/MenuController", "sky": "@/Sky"}])
