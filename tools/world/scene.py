"""Scene-object builders in the engine's JSON form, for the world generator."""
import math


def r4(v):
    if isinstance(v, float):
        v = round(v, 3)
        return 0.0 if v == 0 else v
    if isinstance(v, (list, tuple)):
        return [r4(x) for x in v]
    if isinstance(v, dict):
        return {k: r4(x) for k, x in v.items()}
    return v


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None, template=None):
    n = {"name": name}
    if template:
        n = {"template": template, "name": name}
    if tag:
        n["tag"] = tag
    if active is False:
        n["active"] = False
    if pos is not None:
        n["position"] = r4(list(pos))
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        n["rotation"] = r4(list(rot))
    if scale is not None:
        n["scale"] = r4(list(scale))
    if comps:
        n["components"] = [r4(c) for c in comps]
    if children:
        n["children"] = children
    return n


def renderer(mesh, material, cast=True, receive=True):
    c = {"type": "MeshRenderer", "mesh": mesh if "/" in mesh else "Primitives/" + mesh, "materials": [material]}
    if not cast:
        c["castShadows"] = False
    if not receive:
        c["receiveShadows"] = False
    return c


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
