"""Mesh building for the cars: lofted grids, surfaces of revolution and prisms, gathered per
material and written as glTF through the world generator's writer (engine coordinates in, the
writer mirrors x and winds each triangle to face its normal)."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "world"))
from gltf import MeshBuilder  # noqa: E402

from content import RESOURCES  # noqa: E402


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(v):
    n = math.sqrt(dot(v, v))
    return (v[0] / n, v[1] / n, v[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return a + (b - a) * t


def clamp(x, lo, hi):
    return lo if x < lo else hi if x > hi else x


def smoothstep(a, b, x):
    t = clamp((x - a) / (b - a), 0.0, 1.0) if b != a else (1.0 if x >= a else 0.0)
    return t * t * (3 - 2 * t)


def mirror_x(p):
    return (-p[0], p[1], p[2])


class Mesh:
    """Triangles per material; `tris` counts what will be drawn."""

    def __init__(self):
        self.mb = MeshBuilder()
        self.tris = 0

    def tri(self, material, a, b, c, na, nb, nc, uvs=((0, 0), (1, 0), (1, 1))):
        face = cross(sub(b, a), sub(c, a))
        if dot(face, face) < 1e-14:
            return  # a collapsed cell of a grid draws nothing
        self.mb.smooth(material, [a, b, c], [na, nb, nc], list(uvs), [0, 1, 2])
        self.tris += 1

    def quad(self, material, a, b, c, d, na, nb, nc, nd, uvs=((0, 0), (1, 0), (1, 1), (0, 1))):
        self.tri(material, a, b, c, na, nb, nc, (uvs[0], uvs[1], uvs[2]))
        self.tri(material, a, c, d, na, nc, nd, (uvs[0], uvs[2], uvs[3]))

    def grid(self, pts, material_of, mirror=False, uv=None, normals=None):
        """pts[i][j]: rows i along one direction, columns j along the other; material_of(i, j)
        names the cell between rows i, i+1 and columns j, j+1 (None leaves it out). Normals are
        the grid's own (averaged over the neighbouring cells), facing the side that
        cross(d/dj, d/di) points to."""
        rows, cols = len(pts), len(pts[0])
        if normals is None:
            normals = grid_normals(pts)
        for i in range(rows - 1):
            for j in range(cols - 1):
                m = material_of(i, j)
                if m is None:
                    continue
                a, b, c, d = pts[i][j], pts[i + 1][j], pts[i + 1][j + 1], pts[i][j + 1]
                na, nb, nc, nd = normals[i][j], normals[i + 1][j], normals[i + 1][j + 1], normals[i][j + 1]
                t = ((0, 0), (1, 0), (1, 1), (0, 1)) if uv is None else (uv(i, j), uv(i + 1, j), uv(i + 1, j + 1),
                                                                         uv(i, j + 1))
                self.quad(m, a, b, c, d, na, nb, nc, nd, t)
                if mirror:
                    self.quad(m, mirror_x(a), mirror_x(b), mirror_x(c), mirror_x(d), mirror_x(na), mirror_x(nb),
                              mirror_x(nc), mirror_x(nd), t)

    def fan(self, material, centre, ring, normal, mirror=False):
        for k in range(len(ring) - 1):
            self.tri(material, centre, ring[k], ring[k + 1], normal, normal, normal)
            if mirror:
                n = mirror_x(normal)
                self.tri(material, mirror_x(centre), mirror_x(ring[k]), mirror_x(ring[k + 1]), n, n, n)

    def write(self, rel_path):
        self.mb.write(RESOURCES, rel_path)


def grid_normals(pts):
    rows, cols = len(pts), len(pts[0])
    out = []
    for i in range(rows):
        row = []
        for j in range(cols):
            i0, i1 = max(0, i - 1), min(rows - 1, i + 1)
            j0, j1 = max(0, j - 1), min(cols - 1, j + 1)
            di = sub(pts[i1][j], pts[i0][j])
            dj = sub(pts[i][j1], pts[i][j0])
            n = cross(dj, di)
            if dot(n, n) < 1e-14:  # a collapsed row or column: look one further
                di = sub(pts[min(rows - 1, i + 2)][j], pts[max(0, i - 2)][j])
                dj = sub(pts[i][min(cols - 1, j + 2)], pts[i][max(0, j - 2)])
                n = cross(dj, di)
            row.append(norm(n))
        out.append(row)
    return out


def revolve(mesh, profile, segments, material_of, x_sign=1.0, a0=0.0, a1=360.0):
    """A surface of revolution about the x axis: profile [(x, r), ...]; material_of(k, j) for the
    cell between segments k, k+1 and profile points j, j+1."""
    pts = []
    for k in range(segments + 1):
        a = math.radians(a0 + (a1 - a0) * k / segments)
        ca, sa = math.cos(a), math.sin(a)
        pts.append([(x * x_sign, r * ca, r * sa) for x, r in profile])
    mesh.grid(pts, material_of)
    return pts


def prism(mesh, material, outline, x_front, x_back, sides=True, back=False):
    """A flat-faced solid from a polygon in the y-z plane (counter-clockwise seen from -x),
    front face at x_front (the outer face of a wheel), back at x_back."""
    n = len(outline)
    cy = sum(p[0] for p in outline) / n
    cz = sum(p[1] for p in outline) / n
    nf = (-1.0 if x_front < x_back else 1.0, 0.0, 0.0)
    front = [(x_front, y, z) for y, z in outline]
    mesh.fan(material, (x_front, cy, cz), front + [front[0]], nf)
    if back:
        nb = (-nf[0], 0.0, 0.0)
        rear = [(x_back, y, z) for y, z in outline]
        mesh.fan(material, (x_back, cy, cz), rear + [rear[0]], nb)
    if sides:
        for k in range(n):
            (y0, z0), (y1, z1) = outline[k], outline[(k + 1) % n]
            out = norm((0.0, z1 - z0, -(y1 - y0)))
            if dot(out, (0.0, (y0 + y1) / 2 - cy, (z0 + z1) / 2 - cz)) < 0:
                out = (0.0, -out[1], -out[2])
            a, b = (x_front, y0, z0), (x_front, y1, z1)
            c, d = (x_back, y1, z1), (x_back, y0, z0)
            mesh.quad(material, a, b, c, d, out, out, out, out)
