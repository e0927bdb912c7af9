"""A glTF 2.0 writer for the world's merged static geometry, standard library only.

Geometry is given in the engine's coordinates (left-handed: x right, y up, z forward). The file
holds it mirrored in x, as the engine's loader expects, with each triangle wound counter-clockwise
seen from the side its normal faces. One file is one mesh; each material (a material resource
path such as "World/Asphalt") is one primitive. A .bin buffer is written beside the .gltf.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import files  # noqa: E402


class MeshBuilder:
    def __init__(self):
        self.parts = {}  # material -> (positions, normals, uvs, indices)

    def _part(self, material):
        if material not in self.parts:
            self.parts[material] = ([], [], [], [])
        return self.parts[material]

    def triangle(self, material, a, b, c, uva, uvb, uvc, normal=None):
        pos, nor, uv, idx = self._part(material)
        if normal is None:
            normal = _normalize(_cross(_sub(b, a), _sub(c, a)))
        base = len(pos)
        for p, t in ((a, uva), (b, uvb), (c, uvc)):
            pos.append(p)
            nor.append(normal)
            uv.append(t)
        idx.extend([base, base + 1, base + 2])

    def quad(self, material, a, b, c, d, uvs, normal):
        """Corners in order round the quad; `normal` says which side is the front."""
        pos, nor, uv, idx = self._part(material)
        base = len(pos)
        for p, t in zip((a, b, c, d), uvs):
            pos.append(p)
            nor.append(normal)
            uv.append(t)
        idx.extend([base, base + 1, base + 2, base, base + 2, base + 3])

    def box(self, materials, center, size, heading=0.0, uv_scale=None):
        """An axis box turned `heading` degrees about y. `materials`: {"side", "top", "bottom"}
        (a missing one is left out). `uv_scale`: metres per texture repeat (u, v) on the sides
        and the top; default one repeat per face."""
        cx, cy, cz = center
        sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
        h = math.radians(heading)
        ch, shd = math.cos(h), math.sin(h)

        def P(x, y, z):  # local to world: turn about y (x toward -z for positive heading... as the engine)
            return (cx + x * ch + z * shd, cy + y, cz - x * shd + z * ch)

        def N(x, y, z):
            return (x * ch + z * shd, y, -x * shd + z * ch)

        us, vs = uv_scale if uv_scale else (None, None)

        def uv(w, hgt):
            if us is None:
                return [(0, 0), (1, 0), (1, 1), (0, 1)]
            return [(0, 0), (w / us, 0), (w / us, hgt / vs), (0, hgt / vs)]

        side = materials.get("side")
        if side:
            # Four walls, each seen from outside: bottom-left, bottom-right, top-right, top-left.
            walls = [
                ((-sx, -sy, -sz), (sx, -sy, -sz), (sx, sy, -sz), (-sx, sy, -sz), (0, 0, -1), 2 * sx),
                ((sx, -sy, sz), (-sx, -sy, sz), (-sx, sy, sz), (sx, sy, sz), (0, 0, 1), 2 * sx),
                ((sx, -sy, -sz), (sx, -sy, sz), (sx, sy, sz), (sx, sy, -sz), (1, 0, 0), 2 * sz),
                ((-sx, -sy, sz), (-sx, -sy, -sz), (-sx, sy, -sz), (-sx, sy, sz), (-1, 0, 0), 2 * sz),
            ]
            for a, b, c, d, n, w in walls:
                t = uv(w, 2 * sy)
                # Texture rows run top down in the image: v grows downward from the roof line.
                t = [(u, (2 * sy / vs if vs else 1) - v) for u, v in t]
                self.quad(side, P(*a), P(*b), P(*c), P(*d), t, N(*n))
        top = materials.get("top")
        if top:
            t = [(0, 0), (2 * sx / us, 0), (2 * sx / us, 2 * sz / us), (0, 2 * sz / us)] if us else None
            self.quad(top, P(-sx, sy, -sz), P(sx, sy, -sz), P(sx, sy, sz), P(-sx, sy, sz),
                      t or [(0, 0), (1, 0), (1, 1), (0, 1)], N(0, 1, 0))
        bottom = materials.get("bottom")
        if bottom:
            self.quad(bottom, P(-sx, -sy, sz), P(sx, -sy, sz), P(sx, -sy, -sz), P(-sx, -sy, -sz),
                      [(0, 0), (1, 0), (1, 1), (0, 1)], N(0, -1, 0))

    def facade(self, material, center, size, uv_rect, tile, heading=0.0, bottom=0.0, top=None):
        """The four walls of a box from height `bottom` to `top` above its base (default: all of
        it), tiled with one region of an atlas: `uv_rect` (u0, v0, u1, v1) is the region, `tile`
        the metres of wall (width, height) it covers. Tiles start at the wall's lower left corner,
        so floors line up round the building; the last column and row are cut short."""
        cx, cy, cz = center
        sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
        h = math.radians(heading)
        ch, shd = math.cos(h), math.sin(h)
        u0, v0, u1, v1 = uv_rect
        tw, th = tile
        y0 = cy - sy + bottom
        y1 = cy - sy + (size[1] if top is None else top)

        def P(x, y, z):
            return (cx + x * ch + z * shd, y, cz - x * shd + z * ch)

        def N(x, z):
            return (x * ch + z * shd, 0.0, -x * shd + z * ch)

        # Each wall from its left end to its right, seen from outside, and its outward normal.
        walls = [((-sx, -sz), (sx, -sz), (0, -1)), ((sx, sz), (-sx, sz), (0, 1)),
                 ((sx, -sz), (sx, sz), (1, 0)), ((-sx, sz), (-sx, -sz), (-1, 0))]
        for (ax, az), (bx, bz), (nx, nz) in walls:
            width = math.hypot(bx - ax, bz - az)
            n = N(nx, nz)
            y = y0
            while y < y1 - 0.01:
                hgt = min(th, y1 - y)
                vb = v1
                vt = v1 - (v1 - v0) * hgt / th
                w = 0.0
                while w < width - 0.01:
                    wd = min(tw, width - w)
                    ua, ub = u0, u0 + (u1 - u0) * wd / tw
                    t0, t1 = w / width, (w + wd) / width
                    pa = (ax + (bx - ax) * t0, az + (bz - az) * t0)
                    pb = (ax + (bx - ax) * t1, az + (bz - az) * t1)
                    self.quad(material, P(pa[0], y, pa[1]), P(pb[0], y, pb[1]), P(pb[0], y + hgt, pb[1]),
                              P(pa[0], y + hgt, pa[1]), [(ua, vb), (ub, vb), (ub, vt), (ua, vt)], n)
                    w += wd
                y += hgt

    def gable(self, roof_material, wall_material, center, size, heading=0.0):
        """A pitched roof over a box footprint: `center` is the middle of the eaves line, `size`
        (width, height of the ridge above the eaves, length); the ridge runs along the length (z),
        with triangular gable ends in `wall_material`."""
        cx, cy, cz = center
        sx, rh, sz = size[0] / 2, size[1], size[2] / 2
        h = math.radians(heading)
        ch, shd = math.cos(h), math.sin(h)

        def P(x, y, z):
            return (cx + x * ch + z * shd, cy + y, cz - x * shd + z * ch)

        def N(x, y, z):
            n = _normalize((x, y, z))
            return (n[0] * ch + n[2] * shd, n[1], -n[0] * shd + n[2] * ch)

        over = 0.4  # eaves overhang
        a, b = sx + over, rh * (sx + over) / sx
        uv = [(0, 0), (1, 0), (1, 1), (0, 1)]
        self.quad(roof_material, P(-a, rh - b, -sz - over), P(0, rh, -sz - over), P(0, rh, sz + over),
                  P(-a, rh - b, sz + over), uv, N(-rh, sx, 0))
        self.quad(roof_material, P(0, rh, -sz - over), P(a, rh - b, -sz - over), P(a, rh - b, sz + over),
                  P(0, rh, sz + over), uv, N(rh, sx, 0))
        for zs in (-1, 1):
            self.triangle(wall_material, P(-sx, 0, zs * sz), P(sx, 0, zs * sz), P(0, rh, zs * sz),
                          (0, 1), (1, 1), (0.5, 0), normal=N(0, 0, zs))

    def solid_box(self, material, center, size, heading=0.0, uv=(0.5, 0.5), bottom=False):
        """A box whose every corner reads one texel: a colour of a palette texture, so that boxes
        of many colours share one material and merge into one draw."""
        pos, _, uvs, _ = self._part(material)
        first = len(pos)
        self.box({"side": material, "top": material, "bottom": material if bottom else None}, center, size, heading)
        for i in range(first, len(uvs)):
            uvs[i] = uv

    def smooth(self, material, positions, normals, uvs, indices):
        """Vertices shared by their triangles, each with its own normal: round shapes."""
        pos, nor, uv, idx = self._part(material)
        base = len(pos)
        pos.extend(positions)
        nor.extend(normals)
        uv.extend(uvs)
        idx.extend(base + i for i in indices)

    def cylinder(self, material, segments, top_cap=True):
        """The unit cylinder of the engine's primitive (radius 0.5, from y -0.5 to 0.5) with few
        sides: a thin pole does not need more. No bottom cap: it stands on the ground."""
        positions, normals, uvs, indices = [], [], [], []
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            c, s = math.cos(a), math.sin(a)
            for y in (-0.5, 0.5):
                positions.append((0.5 * c, y, 0.5 * s))
                normals.append((c, 0.0, s))
                uvs.append((i / segments, y + 0.5))
        for i in range(segments):
            a, b = 2 * i, 2 * i + 2
            indices.extend([a, b, b + 1, a, b + 1, a + 1])
        self.smooth(material, positions, normals, uvs, indices)
        if top_cap:
            ring = [(0.5 * math.cos(2 * math.pi * i / segments), 0.5, 0.5 * math.sin(2 * math.pi * i / segments))
                    for i in range(segments)]
            for i in range(1, segments - 1):
                self.triangle(material, ring[0], ring[i], ring[i + 1], (0.5, 0.5), (0.5, 0.5), (0.5, 0.5),
                              normal=(0.0, 1.0, 0.0))

    def sphere(self, material, rings, segments):
        """The unit sphere of the engine's primitive (radius 0.5), coarse: no thin slivers at the
        poles, one triangle per segment there."""
        positions, normals, uvs, indices = [], [], [], []
        for r in range(rings + 1):
            phi = math.pi * r / rings
            for i in range(segments + 1):
                th = 2 * math.pi * i / segments
                n = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
                positions.append((n[0] * 0.5, n[1] * 0.5, n[2] * 0.5))
                normals.append(n)
                uvs.append((i / segments, r / rings))
        for r in range(rings):
            for i in range(segments):
                a = r * (segments + 1) + i
                b = a + segments + 1
                if r > 0:
                    indices.extend([a, a + 1, b])
                if r < rings - 1:
                    indices.extend([a + 1, b + 1, b])
        self.smooth(material, positions, normals, uvs, indices)

    def ground_quad(self, material, x0, z0, x1, z1, y=0.0, metres_per_repeat=10.0):
        m = metres_per_repeat
        self.quad(material, (x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1),
                  [(x0 / m, z0 / m), (x1 / m, z0 / m), (x1 / m, z1 / m), (x0 / m, z1 / m)], (0, 1, 0))

    def strip(self, material, a, b, width, y, u0=0.0, u1=1.0, metres_per_v=8.0, v0=0.0):
        """A flat strip from ground point a to b, `width` across, texture u across and v along."""
        length = math.dist(a, b)
        dx, dz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        nx, nz = dz, -dx  # right of the direction
        hw = width / 2
        p0 = (a[0] - nx * hw, y, a[1] - nz * hw)
        p1 = (a[0] + nx * hw, y, a[1] + nz * hw)
        p2 = (b[0] + nx * hw, y, b[1] + nz * hw)
        p3 = (b[0] - nx * hw, y, b[1] - nz * hw)
        v1 = v0 + length / metres_per_v
        self.quad(material, p0, p1, p2, p3, [(u0, v0), (u1, v0), (u1, v1), (u0, v1)], (0, 1, 0))

    def empty(self):
        return not self.parts

    def write(self, resources_dir, rel_path):
        """Writes <rel_path>.gltf and <rel_path>.bin under data/Resources."""
        buf = bytearray()
        views, accessors, prims, materials = [], [], [], []

        def add_view(data, target):
            while len(buf) % 4:
                buf.append(0)
            views.append({"buffer": 0, "byteOffset": len(buf), "byteLength": len(data), "target": target})
            buf.extend(data)
            return len(views) - 1

        for mat in sorted(self.parts):
            pos, nor, uv, idx = self.parts[mat]
            # Mirror x into glTF's right-handed space; the mirror flips winding, so each
            # triangle is re-wound to be counter-clockwise about its (mirrored) normal.
            mpos = [(-p[0], p[1], p[2]) for p in pos]
            mnor = [(-n[0], n[1], n[2]) for n in nor]
            tris = []
            for i in range(0, len(idx), 3):
                a, b, c = idx[i], idx[i + 1], idx[i + 2]
                face = _cross(_sub(mpos[b], mpos[a]), _sub(mpos[c], mpos[a]))
                if _dot(face, mnor[a]) < 0:
                    b, c = c, b
                tris.extend([a, b, c])
            pdata = b"".join(struct.pack("<3f", *p) for p in mpos)
            ndata = b"".join(struct.pack("<3f", *n) for n in mnor)
            tdata = b"".join(struct.pack("<2f", *t) for t in uv)
            idata = b"".join(struct.pack("<I", i) for i in tris)
            lo = [min(p[k] for p in mpos) for k in range(3)]
            hi = [max(p[k] for p in mpos) for k in range(3)]
            pv = add_view(pdata, 34962)
            accessors.append({"bufferView": pv, "componentType": 5126, "count": len(mpos), "type": "VEC3",
                              "min": [round(v, 4) for v in lo], "max": [round(v, 4) for v in hi]})
            pa = len(accessors) - 1
            accessors.append({"bufferView": add_view(ndata, 34962), "componentType": 5126, "count": len(mnor), "type": "VEC3"})
            na = len(accessors) - 1
            accessors.append({"bufferView": add_view(tdata, 34962), "componentType": 5126, "count": len(uv), "type": "VEC2"})
            ta = len(accessors) - 1
            accessors.append({"bufferView": add_view(idata, 34963), "componentType": 5125, "count": len(tris), "type": "SCALAR"})
            ia = len(accessors) - 1
            materials.append({"name": mat})
            prims.append({"attributes": {"POSITION": pa, "NORMAL": na, "TEXCOORD_0": ta}, "indices": ia,
                          "material": len(materials) - 1})
        name = os.path.basename(rel_path)
        doc = {"asset": {"version": "2.0", "generator": "carshop world generator"},
               "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
               "meshes": [{"name": name, "primitives": prims}], "materials": materials,
               "buffers": [{"uri": name + ".bin", "byteLength": len(buf)}], "bufferViews": views, "accessors": accessors}
        path = os.path.join(resources_dir, rel_path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".bin", "wb") as f:
            f.write(bytes(buf))
        files.write_json(path + ".gltf", doc, compact=True)


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _normalize(v):
    n = math.sqrt(_dot(v, v)) or 1.0
    return (v[0] / n, v[1] / n, v[2] / n)
