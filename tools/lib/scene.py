"""Scene objects (3D) in the engine's JSON form: templates, scenes and their children."""


def rounded(v, digits=4):
    """Floats rounded (recursively through lists and dicts) so generated files stay short and diff
    cleanly; -0.0 becomes 0.0."""
    if isinstance(v, float):
        v = round(v, digits)
        return 0.0 if v == 0 else v
    if isinstance(v, (list, tuple)):
        return [rounded(x, digits) for x in v]
    if isinstance(v, dict):
        return {k: rounded(x, digits) for k, x in v.items()}
    return v


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None, layer=None,
         template=None, digits=4):
    """An object; `template` makes it an instance of that template. A rotation of zeros is left out,
    and `scale` may be one number."""
    n = {"template": template, "name": name} if template else {"name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = rounded(list(pos), digits)
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        n["rotation"] = rounded(list(rot), digits)
    if scale is not None:
        n["scale"] = rounded(list(scale) if isinstance(scale, (list, tuple)) else scale, digits)
    if comps:
        n["components"] = [rounded(c, digits) for c in comps]
    if children:
        n["children"] = children
    return n


def renderer(mesh, material, cast=True, receive=True):
    """A MeshRenderer of one material; a mesh name without a folder is a primitive ("Box")."""
    c = {"type": "MeshRenderer", "mesh": mesh if "/" in mesh else "Primitives/" + mesh, "materials": [material]}
    if not cast:
        c["castShadows"] = False
    if not receive:
        c["receiveShadows"] = False
    return c
