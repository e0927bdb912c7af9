"""Landscape pieces for the map scenes: canyon walls lofted along a road, rock outcrops, a coast's
cliff face, a beach that shelves into the sea and a swell on the sea's surface. All of it is
drawn geometry for merged meshes; the colliders stay plain boxes in the callers."""
import math

from gltf import _cross, _sub


def _hash(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, z, seed=0):
    """Smooth value noise in [0, 1]."""
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a, b = _hash(ix, iz, seed), _hash(ix + 1, iz, seed)
    c, d = _hash(ix, iz + 1, seed), _hash(ix + 1, iz + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz


def fbm(x, z, seed=0, octaves=3):
    total, amp, freq, norm = 0.0, 1.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * noise(x * freq, z * freq, seed + o * 17)
        norm += amp
        amp *= 0.5
        freq *= 2.0
    return total / norm


def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n) if n > 1e-9 else (0.0, 1.0, 0.0)


def surface(mb, material, pts, uvs, facing):
    """A grid of points (rows by columns) as smooth triangles; each normal is turned to the side
    `facing(i, j)` points to."""
    rows, cols = len(pts), len(pts[0])
    normals = []
    for i in range(rows):
        row = []
        for j in range(cols):
            di = _sub(pts[min(rows - 1, i + 1)][j], pts[max(0, i - 1)][j])
            dj = _sub(pts[i][min(cols - 1, j + 1)], pts[i][max(0, j - 1)])
            n = _norm(_cross(di, dj))
            f = facing(i, j)
            if n[0] * f[0] + n[1] * f[1] + n[2] * f[2] < 0:
                n = (-n[0], -n[1], -n[2])
            row.append(n)
        normals.append(row)
    flat = [p for r in pts for p in r]
    nflat = [n for r in normals for n in r]
    uflat = [t for r in uvs for t in r]
    idx = []
    for i in range(rows - 1):
        for j in range(cols - 1):
            a, b, c, d = i * cols + j, (i + 1) * cols + j, (i + 1) * cols + j + 1, i * cols + j + 1
            idx += [a, b, c, a, c, d]
    # The writer winds each triangle to face its normals; the order here does not matter.
    mb.smooth(material, flat, nflat, uflat, idx)


def resample(points, step):
    """A polyline as points about `step` apart, each with the index of its segment."""
    out = []
    for i, (a, b) in enumerate(zip(points, points[1:])):
        n = max(1, int(math.dist(a, b) / step))
        for k in range(n):
            t = k / n
            out.append(((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), i, t))
    out.append((points[-1], len(points) - 2, 1.0))
    return out


def canyon_wall(mb, material, road_pts, side, base_offset, height, seed, step=8.0, metres_per_uv=14.0):
    """One side of a canyon, lofted along the road: from its foot at `base_offset(i, t)` (the
    face of the collider of segment i) a steep, craggy face up to a ledge, a second face behind it
    and a broken top running back from the edge. `height(i)` the first face's height."""
    stations = resample(road_pts, step)
    rows, uvs = [], []
    along = 0.0
    prev = None
    for (x, z), i, t in stations:
        # The normal of the road, blended with the next segment's near a joint so the wall bends.
        def seg_normal(k):
            k = max(0, min(len(road_pts) - 2, k))
            p, q = road_pts[k], road_pts[k + 1]
            ln = math.dist(p, q)
            return ((q[1] - p[1]) / ln, -(q[0] - p[0]) / ln)
        n0 = seg_normal(i)
        if t > 0.8:
            n1, w = seg_normal(i + 1), (t - 0.8) / 0.4
        elif t < 0.2:
            n1, w = seg_normal(i - 1), (0.2 - t) / 0.4
        else:
            n1, w = n0, 0.0
        nx, nz = n0[0] * (1 - w) + n1[0] * w, n0[1] * (1 - w) + n1[1] * w
        ln = math.hypot(nx, nz)
        nx, nz = side * nx / ln, side * nz / ln
        if prev is not None:
            along += math.dist(prev, (x, z))
        prev = (x, z)
        d0 = base_offset(i, t)
        h0 = height(i) * (1 - w) + height(min(len(road_pts) - 2, i + (1 if t > 0.5 else -1))) * w
        h1 = h0 * 1.6
        s = along / 23.0
        # (distance out from the foot, height) across the wall.
        prof = [(0.0, -1.0), (0.2, 0.0), (1.5, 0.18 * h0), (2.5, 0.45 * h0), (4.0, 0.8 * h0), (5.5, h0),
                (9.0, h0 + 1.0), (14.0, h0 + 2.0), (15.5, 0.5 * (h0 + h1)), (17.0, h1 - 3.0), (18.5, h1), (30.0, h1 + 2.0),
                (45.0, h1 + 4.0)]
        row, uv = [], []
        v = 0.0
        last = None
        for k, (dx, y) in enumerate(prof):
            lift = y / max(1.0, h1)
            # Crags: the face juts and recedes with height and along the road; the foot stays put.
            jut = (fbm(s, k * 0.7, seed) - 0.5) * 5.0 * min(1.0, lift * 3) if k > 1 else 0.0
            dy = (fbm(s * 1.7, k * 1.3, seed + 5) - 0.5) * (3.0 if k >= 6 else 1.2) if k > 1 else 0.0
            off = d0 + dx + jut
            p = (x + nx * off, y + dy, z + nz * off)
            if last is not None:
                v += math.dist(p, last)
            last = p
            row.append(p)
            uv.append((along / metres_per_uv, v / metres_per_uv))
        rows.append(row)
        uvs.append(uv)
    # Faces look back at the road and up.
    facing_rows = []
    for r, ((x, z), i, t) in zip(rows, stations):
        facing_rows.append([(x - p[0], 0.6 * abs(x - p[0]) + 1.0, z - p[2]) for p in r])
    surface(mb, material, rows, uvs, lambda i, j: facing_rows[i][j])


def rock(mb, material, centre, size, seed, rings=5, segments=8, metres_per_uv=6.0):
    """A weathered boulder: a squashed sphere with its radius broken up by noise and a flat base
    sunk into the ground."""
    cx, cy, cz = centre
    sx, sy, sz = size
    pts, uvs = [], []
    for r in range(rings + 1):
        phi = math.pi * r / rings - math.pi / 2
        row, uv = [], []
        for k in range(segments + 1):
            th = 2 * math.pi * (k % segments) / segments
            bump = 0.75 + 0.5 * fbm(k % segments * 0.9 + seed, r * 0.9, seed)
            x = math.cos(phi) * math.cos(th) * sx * bump
            z = math.cos(phi) * math.sin(th) * sz * bump
            y = math.sin(phi) * sy * (0.8 + 0.4 * fbm(k % segments, r, seed + 3))
            y = max(y, -0.3 * sy)
            row.append((cx + x, cy + y, cz + z))
            uv.append((k / segments * (sx + sz) / metres_per_uv * 3, r / rings * sy * 2 / metres_per_uv))
        pts.append(row)
        uvs.append(uv)
    surface(mb, material, pts, uvs, lambda i, j: _sub(pts[i][j], (cx, cy - 0.2 * sy, cz)))


def shoreline(mb, material, x0, x1, z_edge, top_of, bottom, seed, cliff, step=10.0, metres_per_uv=10.0):
    """The land's edge to the sea along x at z_edge: a rock cliff face from `top_of(x)` down to
    `bottom` where `cliff(x)` is near 1, a beach shelving from the edge into the water where it is
    near 0."""
    rows, uvs = [], []
    n = max(1, int((x1 - x0) / step))
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        c = cliff(x)
        top = top_of(x)
        row, uv = [], []
        # (distance seaward from the edge, height) for a cliff and for a beach, blended by c.
        cliff_prof = [(-1.0, top), (0.0, top - 0.2), (0.8, top - 3.0), (0.3, top - 6.0), (1.5, bottom + 2.0), (3.0, bottom)]
        beach_prof = [(-6.0, 0.0), (0.0, -0.5), (6.0, -1.6), (14.0, -3.2), (22.0, bottom + 2.0), (34.0, bottom)]
        v = 0.0
        last = None
        for k in range(len(cliff_prof)):
            d = cliff_prof[k][0] * c + beach_prof[k][0] * (1 - c)
            y = cliff_prof[k][1] * c + beach_prof[k][1] * (1 - c)
            jut = (fbm(x / 18.0, k * 0.8, seed) - 0.5) * 4.0 * c if 0 < k < len(cliff_prof) - 1 else 0.0
            p = (x, y, z_edge - d - jut)
            if last is not None:
                v += math.dist(p, last)
            last = p
            row.append(p)
            uv.append((x / metres_per_uv, v / metres_per_uv))
        rows.append(row)
        uvs.append(uv)
    surface(mb, material, rows, uvs, lambda i, j: (0.0, 0.4, -1.0))


def swell(mb, material, x0, z0, x1, z1, y, cells, seed, amplitude=0.25, metres_per_uv=40.0):
    """A sea surface with a low swell on it, finer near the shore where it is seen up close."""
    nx, nz = cells
    pts, uvs = [], []
    for i in range(nz + 1):
        # Rows crowd towards z1 (the shore).
        t = (i / nz) ** 0.6
        z = z0 + (z1 - z0) * t
        row, uv = [], []
        for j in range(nx + 1):
            x = x0 + (x1 - x0) * j / nx
            h = amplitude * (math.sin(x * 0.05 + z * 0.11) + 0.6 * (fbm(x / 60.0, z / 45.0, seed) - 0.5))
            row.append((x, y + h, z))
            uv.append((x / metres_per_uv, z / metres_per_uv))
        pts.append(row)
        uvs.append(uv)
    surface(mb, material, pts, uvs, lambda i, j: (0.0, 1.0, 0.0))


def headland(mb, material, x0, x1, z_foot, z_brow, z_edge, height_of, step=10.0, metres_per_uv=12.0):
    """Ground rising from z_foot (level with the land) to a brow at z_brow, `height_of(x)` high,
    and running level to the cliff's edge: the plane the boxes under it follow."""
    rows, uvs = [], []
    n = max(1, int((x1 - x0) / step))
    zs = [z_foot + (z_brow - z_foot) * k / 6 for k in range(7)] + [z_edge]
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        h = height_of(x)
        row, uv = [], []
        for z in zs:
            t = min(1.0, (z - z_foot) / (z_brow - z_foot))
            row.append((x, h * t + 0.02, z))
            uv.append((x / metres_per_uv, z / metres_per_uv))
        rows.append(row)
        uvs.append(uv)
    surface(mb, material, rows, uvs, lambda i, j: (0.0, 1.0, 0.0))
