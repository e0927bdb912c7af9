"""The bolt-on parts as meshes: wings, ducktails, mirrors, scoops, bars, lamp pods, flaps, fins,
the spare wheel and the exhaust tips. Each is lofted from a few sections (or swept along a path,
or turned about an axis) so it has the rounded, tapered shape the part has on a real car, and
each keeps the shared material it was painted with when it was a box."""

import math

from shapes import add, cross, dot, grid_normals, lerp, norm, scale, sub


def _centre(row):
    n = len(row)
    return (sum(p[0] for p in row) / n, sum(p[1] for p in row) / n, sum(p[2] for p in row) / n)


def loft(mesh, rows, material, closed=True, caps=True, axis_out=None, mirror=False):
    """Sections `rows` (each a ring of points, or an open profile when not `closed`) joined into a
    skin; normals point away from each section's centre (or along `axis_out` for open ones), caps
    close the first and last section."""
    if closed:
        rows = [list(r) + [r[0]] for r in rows]
    normals = grid_normals(rows)
    out = []
    for r, nr in zip(rows, normals):
        c = _centre(r[:-1] if closed else r)
        fixed = []
        for p, n in zip(r, nr):
            away = axis_out if axis_out is not None else sub(p, c)
            fixed.append(n if dot(n, away) >= 0 else scale(n, -1.0))
        out.append(fixed)
    if closed:  # the seam: one normal for both copies of the first point
        for nr in out:
            nr[-1] = nr[0]
    mesh.grid(rows, lambda i, j: material, mirror=mirror, normals=out)
    if caps:
        for k, nxt in ((0, 1), (len(rows) - 1, len(rows) - 2)):
            ring = rows[k] if closed else rows[k] + [rows[k][0]]
            c = _centre(ring[:-1])
            n = norm(sub(c, _centre(rows[nxt][:-1] if closed else rows[nxt])))
            mesh.fan(material, c, ring, n, mirror=mirror)


def sweep(mesh, material, path, radius, sides=8, section=None, caps=True, mirror=False, up=(0.0, 1.0, 0.0)):
    """A tube along `path`; `radius` a number or one per point; `section` a list of (u, v) points
    round the tube (default a circle), u along the frame's side vector, v along its up vector.
    The frame is carried along the path without twisting."""
    if section is None:
        section = [(math.cos(2 * math.pi * k / sides), math.sin(2 * math.pi * k / sides)) for k in range(sides)]
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * len(path)
    t0 = norm(sub(path[1], path[0]))
    side = cross(up, t0)
    if dot(side, side) < 1e-8:
        side = cross((1.0, 0.0, 0.0), t0)
    side = norm(side)
    rows, nrows = [], []
    for i, p in enumerate(path):
        a, b = path[max(0, i - 1)], path[min(len(path) - 1, i + 1)]
        t = norm(sub(b, a))
        side = norm(sub(side, scale(t, dot(side, t))))
        v = cross(t, side)
        row, nrow = [], []
        for u, w in section:
            d = add(scale(side, u), scale(v, w))
            row.append(add(p, scale(d, radii[i])))
            nrow.append(norm(d))
        rows.append(row + [row[0]])
        nrows.append(nrow + [nrow[0]])
    mesh.grid(rows, lambda i, j: material, mirror=mirror, normals=nrows)
    if caps:
        for k, nxt in ((0, 1), (len(path) - 1, len(path) - 2)):
            n = norm(sub(path[k], path[nxt]))
            mesh.fan(material, path[k], rows[k], n, mirror=mirror)


def slab(mesh, material, outline, thickness_vec, mirror=False):
    """A flat plate: a convex planar outline pushed along `thickness_vec` (both faces, the rim)."""
    back = [add(p, thickness_vec) for p in outline]
    n = norm(thickness_vec)
    c0, c1 = _centre(outline), _centre(back)
    mesh.fan(material, c0, outline + [outline[0]], scale(n, -1.0), mirror=mirror)
    mesh.fan(material, c1, back + [back[0]], n, mirror=mirror)
    k = len(outline)
    for i in range(k):
        a, b = outline[i], outline[(i + 1) % k]
        c, d = back[(i + 1) % k], back[i]
        out = norm(cross(sub(b, a), n))
        if dot(out, sub(scale(add(a, b), 0.5), c0)) < 0:
            out = scale(out, -1.0)
        mesh.quad(material, a, b, c, d, out, out, out, out)
        if mirror:
            m = lambda q: (-q[0], q[1], q[2])  # noqa: E731
            mo = m(out)
            mesh.quad(material, m(a), m(b), m(c), m(d), mo, mo, mo, mo)


def turn_z(mesh, profile, centre, segments, material_of, uv_radial=False, r_max=1.0):
    """A surface turned about the z axis through `centre`: profile [(dz, r), ...], rows by angle;
    with `uv_radial` the texture lies flat across the face (a lamp lens)."""
    cx, cy, cz = centre
    rows, uvs = [], []
    for k in range(segments + 1):
        a = 2 * math.pi * k / segments
        ca, sa = math.cos(a), math.sin(a)
        rows.append([(cx + r * ca, cy + r * sa, cz + dz) for dz, r in profile])
        uvs.append([(0.5 + 0.5 * r / r_max * ca, 0.5 + 0.5 * r / r_max * sa) for dz, r in profile])
    normals = grid_normals(rows)
    fixed = []
    for row, nr in zip(rows, normals):
        fr = []
        for j, (p, n) in enumerate(zip(row, nr)):
            dz, r = profile[j]
            radial = (p[0] - cx, p[1] - cy, 0.0)
            # The face of a disc points along z (the side its profile turns towards), a rim out.
            ref = radial if r > 1e-6 and abs(n[2]) < 0.7 else (0.0, 0.0, 1.0 if n[2] >= 0 else -1.0)
            fr.append(n if dot(n, ref) >= 0 else scale(n, -1.0))
        fixed.append(fr)
    for nr in fixed:
        nr[-1] = nr[0]
    uv = (lambda i, j: uvs[i][j]) if uv_radial else None
    mesh.grid(rows, material_of, normals=fixed, uv=uv)


def airfoil(chord, thick, camber=0.04, n=7):
    """A closed wing section [(along chord from the leading edge, up)], drawn upside down so the
    wing presses the car down; from the trailing edge over the top to the leading edge and back."""
    xs = [0.5 * (1 - math.cos(math.pi * i / n)) for i in range(n + 1)]

    def yt(x):
        return 5 * thick * (0.2969 * math.sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x ** 3 - 0.1036 * x ** 4)

    def yc(x):
        return -camber * 4 * x * (1 - x)

    upper = [(x * chord, (yc(x) + yt(x)) * chord) for x in reversed(xs)]
    lower = [(x * chord, (yc(x) - yt(x)) * chord) for x in xs[1:-1]]
    return upper + lower


def rounded_rect(hw, hh, r, per_corner=3):
    pts = []
    for cx, cy, a0 in ((hw - r, hh - r, 0), (-hw + r, hh - r, 90), (-hw + r, -hh + r, 180), (hw - r, -hh + r, 270)):
        for k in range(per_corner + 1):
            a = math.radians(a0 + 90 * k / per_corner)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def superellipse(hw, hh, n=10, p=3.0):
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        c, s = math.cos(a), math.sin(a)
        pts.append((hw * math.copysign(abs(c) ** (2 / p), c), hh * math.copysign(abs(s) ** (2 / p), s)))
    return pts


# ---- the parts ----

def wing(mesh, g, sh, material, strut_material, deck, h, chord, span, z_le, aoa=10.0):
    """A rear wing: an inverted aerofoil across the car, end plates and two stands to the deck."""
    sec = airfoil(chord, 0.13 if chord > 0.3 else 0.11)
    ca, sa = math.cos(math.radians(aoa)), math.sin(math.radians(aoa))
    y0 = deck + h

    def at(x, c, up):  # along the chord backwards from the leading edge, trailing edge raised
        return (x, y0 + up * ca + c * sa, z_le - c * ca + up * sa)

    half = span / 2
    rows = [[at(x, c, up) for c, up in sec] for x in (-half, -half * 0.5, 0.0, half * 0.5, half)]
    loft(mesh, rows, material, caps=False)
    # End plates: taller than the wing, rounded at the back and down in front.
    for s in (-1, 1):
        x = s * half
        outline = [(x, y0 + 0.07, z_le + 0.03), (x, y0 + 0.08, z_le - chord * 0.5), (x, y0 + 0.1, z_le - chord - 0.02),
                   (x, y0 - 0.02, z_le - chord - 0.05), (x, y0 - 0.09, z_le - chord * 0.6), (x, y0 - 0.06, z_le + 0.02)]
        slab(mesh, material, outline, (s * 0.014, 0.0, 0.0))
    # Stands: thin blades swept back, wide at the deck, slim under the wing.
    for s in (-1, 1):
        x = s * span * 0.3
        zt = z_le - chord * 0.45
        zb = zt - 0.05
        base = sh.top_y(x, zb) - 0.02
        top = y0 - 0.02
        outline = [(x, base, zb + 0.09), (x, base, zb - 0.09), (x, top, zt - 0.04), (x, top, zt + 0.05)]
        slab(mesh, strut_material, outline, (0.018, 0.0, 0.0))
        # A foot on the deck.
        slab(mesh, strut_material, [(x - 0.02, base + 0.02, zb + 0.11), (x - 0.02, base + 0.02, zb - 0.11),
                                    (x - 0.02, base - 0.01, zb - 0.12), (x - 0.02, base - 0.01, zb + 0.12)],
             (0.058, 0.0, 0.0))


def ducktail(mesh, g, sh, material, z0, z1, h, half):
    """A lip rising from the boot lid to a sharp edge at the back, tapering at its ends."""
    rows = []
    n = 10
    for i in range(n + 1):
        x = -half + 2 * half * i / n
        taper = 0.35 + 0.65 * math.sin(math.pi * i / n) ** 0.4
        hh = h * taper
        prof = []
        for k, (f, rise) in enumerate(((0.0, -0.012), (0.35, 0.25), (0.7, 0.62), (1.0, 1.0))):
            z = lerp(z0, z1, f)
            prof.append((x, sh.top_y(x, z) + rise * hh, z))
        zb = z1 + 0.012
        prof.append((x, sh.top_y(x, zb) + 0.3 * hh, zb))
        prof.append((x, sh.top_y(x, zb) - 0.012, zb))
        rows.append(prof)
    loft(mesh, rows, material, closed=True, caps=True)


def roof_wing(mesh, g, sh, material, roof_y):
    """A blade carried on from the back edge of the roof over the rear glass, with small side fins."""
    z_le = g.zRr + 0.12
    chord = 0.36
    sec = airfoil(chord, 0.12, camber=-0.03, n=5)
    down = math.radians(3)
    half = g.gw - 0.03
    rows = []
    for x in (-half, -half * 0.5, 0.0, half * 0.5, half):
        y0 = roof_y(x, z_le) + 0.03  # it stands off the roof on its fins, so it reads from behind
        rows.append([(x, y0 + up - c * math.sin(down), z_le - c * math.cos(down)) for c, up in sec])
    loft(mesh, rows, material, caps=True)
    for s in (-1, 1):
        x = s * (half + 0.006)
        y0 = roof_y(x, z_le)
        outline = [(x, y0 - 0.02, z_le + 0.02), (x, y0 + 0.08, z_le - 0.1), (x, y0 + 0.07, z_le - chord - 0.02),
                   (x, y0 - 0.06, z_le - chord * 0.8)]
        slab(mesh, material, outline, (-s * 0.014, 0.0, 0.0))


def mirror(mesh, g, body_material, glass_material, stalk_material, s):
    """A door mirror: a teardrop housing, rounded in front and cut square behind for its glass,
    on a flattened stalk from the window's front corner."""
    cx, cy, cz = s * (g.W / 2 + 0.1), g.yB + 0.11, g.zWs - 0.1
    hw, hh, depth = 0.085, 0.055, 0.11
    rows = []
    n = 5
    for i in range(n + 1):
        t = i / n  # 0 at the nose, 1 at the glass
        f = math.sqrt(max(0.0, 1 - (1 - t) ** 2)) * 0.92 + 0.08
        z = cz + depth / 2 - depth * t
        ring = superellipse(hw * f, hh * f, n=12, p=3.2)
        # The housing leans out and its top slopes: the look of a mirror, not a box.
        rows.append([(cx + u + s * 0.012 * t, cy + v + 0.008 * t, z) for u, v in ring])
    loft(mesh, rows, body_material, caps=False)
    back = rows[-1]
    c = _centre(back)
    glass = [add(c, scale(sub(p, c), 0.86)) for p in back]
    glass = [(p[0], p[1], p[2] + 0.006) for p in glass]
    n_back = (0.0, 0.0, -1.0)
    mesh.grid([back + [back[0]], glass + [glass[0]]], lambda i, j: stalk_material,
              normals=[[n_back] * (len(back) + 1)] * 2)
    mesh.fan(glass_material, (c[0], c[1], c[2] + 0.006), glass + [glass[0]], n_back)
    # Nose cap.
    front = rows[0]
    mesh.fan(body_material, _centre(front), front + [front[0]], (0.0, 0.0, 1.0))
    # Stalk from the body to the housing's inner side.
    x_in = s * (g.gw + 0.02)
    path = [(x_in, g.yB + 0.02, cz + 0.02), (s * (g.W / 2 - 0.01), g.yB + 0.06, cz + 0.01),
            (cx - s * hw * 0.6, cy - 0.01, cz)]
    sweep(mesh, stalk_material, path, 1.0, section=superellipse(0.028, 0.012, n=8, p=2.5))


def scoop(mesh, base_y, material, mouth_material, x_half, z0, z1, h):
    """A scoop on a surface: low at the back, rising to an open mouth at the front edge."""
    rows = []
    nz = 6
    for i in range(nz + 1):
        t = i / nz
        z = lerp(z0, z1, t)
        rise = h * (0.15 + 0.85 * math.sin(min(1.0, t / 0.7) * math.pi / 2))
        w = x_half * (0.85 + 0.15 * t)
        prof = [(-w, -0.015), (-w * 0.96, 0.55), (-w * 0.8, 0.95), (-w * 0.45, 1.0), (w * 0.45, 1.0), (w * 0.8, 0.95),
                (w * 0.96, 0.55), (w, -0.015)]
        rows.append([(x, base_y(x, z) + (v * rise if v > 0 else v), z) for x, v in prof])
    loft(mesh, rows, material, closed=False, caps=False, axis_out=None)
    front = rows[-1]
    inner = [(p[0] * 0.85, lerp(base_y(0.0, z1) + 0.01, p[1], 0.85), z1 - 0.01) for p in front]
    mesh.grid([front, inner], lambda i, j: material, normals=[[(0.0, 0.0, 1.0)] * len(front)] * 2)
    c = _centre(inner)
    mesh.fan(mouth_material, (c[0], c[1], z1 - 0.04), inner, (0.0, 0.0, 1.0))


def light_pot(mesh, x, y, z, pot_material, ring_material, lens_material, r=0.08, segments=8):
    """A round driving lamp: a deep pot, a chrome ring and a domed lens facing forward."""
    prof = [(-0.07, 0.0), (-0.06, r * 0.8), (-0.02, r * 1.05), (0.012, r * 1.05)]
    turn_z(mesh, prof, (x, y, z), segments, lambda i, j: pot_material)
    ring = [(0.012, r * 1.05), (0.016, r), (0.012, r * 0.9)]
    turn_z(mesh, ring, (x, y, z), segments, lambda i, j: ring_material)
    lens = [(0.012, r * 0.9), (0.02, r * 0.6), (0.025, 0.0)]
    turn_z(mesh, lens, (x, y, z), segments, lambda i, j: lens_material, uv_radial=True, r_max=r * 0.9)


def exhaust_tip(mesh, x, y, z, r, outer_material, inner_material, length=0.18):
    """A tailpipe: a rolled lip on the outside, dark inside."""
    prof = [(length, r * 0.8), (0.02, r * 0.95), (0.0, r), (-0.012, r * 0.92), (-0.006, r * 0.8)]
    turn_z(mesh, prof, (x, y, z), 12, lambda i, j: outer_material)
    turn_z(mesh, [(-0.006, r * 0.8), (0.04, 0.0)], (x, y, z), 12, lambda i, j: inner_material)


def spare_wheel(mesh, x, y, z, tyre_material, cover_material, r=0.33, width=0.2):
    """The spare on the tailgate: a round-shouldered tyre under a domed cover, facing back."""
    zb = z
    prof = [(0.0, r * 0.6), (0.0, r * 0.85), (-0.02, r * 0.97), (-width * 0.5, r), (-width + 0.02, r * 0.97),
            (-width, r * 0.85), (-width, r * 0.62)]
    turn_z(mesh, prof, (x, y, zb), 16, lambda i, j: tyre_material)
    cover = [(-width - 0.005, r * 0.9), (-width - 0.03, r * 0.7), (-width - 0.05, r * 0.35), (-width - 0.055, 0.0)]
    turn_z(mesh, cover, (x, y, zb), 16, lambda i, j: cover_material)


def mud_flap(mesh, x, z, y_top, material, hw=0.11):
    """A rubber flap hung behind a wheel: square at the top, its lower corners rounded."""
    outline = [(x - hw, y_top, z), (x + hw, y_top, z), (x + hw, 0.14, z), (x + hw - 0.03, 0.1, z),
               (x - hw + 0.03, 0.1, z), (x - hw, 0.14, z)]
    slab(mesh, material, outline, (0.0, 0.0, -0.012))

