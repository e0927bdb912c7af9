"""A car's body as one lofted shell: cross-sections along the car (z), each from the car's few
curves (plan width, bottom, the hood, belt and deck line, the arches round the wheels), and a
glasshouse lofted on top from the windshield to the rear glass. Lamps, grille and plates are
patches laid on the shell's ends, so they follow its curves. Materials are given per cell, so
every paintable panel keeps its shared material."""

import math

from shapes import clamp, grid_normals, lerp, smoothstep

BODY = "CarMaterials/carpaint_main"
HOOD = "CarMaterials/carpaint_hood"
ROOF = "CarMaterials/carpaint_roof"
WINDSHIELD = "CarMaterials/carpaint_windows"
SIDE_GLASS = "CarMaterials/carpaint_windows_sideback"
TRIM = "CarMaterials/trim"
CHROME = "CarMaterials/chrome"
HEADLAMP = "CarMaterials/headlamp"
INDICATOR = "CarMaterials/indicator"
REVERSE = "CarMaterials/reverse_lamp"
PLATE = "CarMaterials/plate"

# Section columns (right half, from the middle of the floor round to the middle of the top).
FLOOR, WELL, ARCH_ROOF = 0, 1, 2
CORNER = (3, 4)
SIDE = (5, 6, 7)
SHOULDER = (8, 9, 10)
TOP = (11, 12, 13)


class Shell:
    def __init__(self, g, detail=1.0):
        self.g = g
        self.detail = detail
        self.boxy = g.style in ("van", "suv", "pickup")
        self.pickup = g.style == "pickup"
        self.arch_r = [g.R * 1.06 + 0.035, g.R * 1.06 + 0.035]  # front, rear
        self.axles = [g.zfa, g.zra]
        tyre_w = 0.24 * g.ws * max(1.0, g.rear_wx)
        self.xc = g.W / 2 - tyre_w - 0.05
        self.re_front = clamp(g.zF - g.zfa - self.arch_r[0] - 0.06, 0.1, 0.24 if self.boxy else 0.34)
        self.re_rear = clamp(g.zra - g.zB - self.arch_r[1] - 0.06, 0.08, 0.18 if self.boxy else 0.28)
        self.rs = 0.05 if self.boxy else 0.1  # shoulder radius
        self.rb = 0.04
        self.tumble = 0.0 if self.boxy else 0.03
        self.gh_base = g.yB - 0.025
        self.bed = (g.zB + 0.07, g.zRr - 0.1) if self.pickup else None
        self.wall_top = g.yB + 0.08

    # ---- the car's curves ----
    def end_shrink(self, z):
        g = self.g
        ef = clamp((z - (g.zF - self.re_front)) / self.re_front, 0.0, 1.0)
        er = clamp(((g.zB + self.re_rear) - z) / self.re_rear, 0.0, 1.0)
        kf = self.re_front * (1 - math.sqrt(max(0.0, 1 - ef * ef)))
        kr = self.re_rear * (1 - math.sqrt(max(0.0, 1 - er * er)))
        return kf, kr

    def arch_bottom(self, z, yb):
        g = self.g
        y = yb
        for za, ra in zip(self.axles, self.arch_r):
            dz = z - za
            if abs(dz) <= ra + 1e-6:
                y = max(y, g.R + math.sqrt(max(0.0, ra * ra - dz * dz)))
        return y

    def fender_top(self, z):
        g = self.g
        top = 0.0
        for za, ra in zip(self.axles, self.arch_r):
            dz = abs(z - za)
            reach = ra + 0.3
            if dz < reach:
                peak = g.R + ra + self.rb + 0.06
                top = max(top, peak * (0.5 + 0.5 * math.cos(math.pi * dz / reach)) ** 0.35)
        return top

    def top_centre(self, z):
        g = self.g
        if z >= g.zWs:
            t = (z - g.zWs) / max(0.05, g.zF - g.zWs)
            return g.hood_top() - 0.6 * g.nose_drop * t ** 1.5
        rise = g.deck_rise * smoothstep(g.zRw, g.zRw - 0.25, z)
        t = clamp((g.zRw - z) / max(0.05, g.zRw - g.zB), 0.0, 1.0)
        return g.yB + rise - 0.03 * t * t

    def section(self, z):
        """The right half of the body's cross-section at z: 16 points (see the column names)."""
        g = self.g
        kf, kr = self.end_shrink(z)
        k = kf + kr
        w = g.W / 2 - 0.75 * k
        yb = g.clr + 0.03 + 0.35 * k + 0.05 * smoothstep(0.0, 1.0, k / 0.1) * (1 if kf else 0.6)
        tc = self.top_centre(z) - 0.04 * k
        ts = tc - (0.03 if not self.boxy else 0.01)
        ya = self.arch_bottom(z, yb)
        ts = max(ts, self.fender_top(z) - 0.04 * k)
        if self.pickup and self.bed[0] <= z <= self.bed[1]:
            ts = self.wall_top
        rb, rs = self.rb, self.rs
        tumble = self.tumble
        room = ts - ya - rb - 0.02
        rs = min(rs, max(0.02, room * 0.5))
        xc = min(self.xc, w - rb - 0.02)
        pts = [(0.0, yb), (xc, yb), (xc, ya)]
        for a in (-90, -45, 0):
            r = math.radians(a)
            pts.append((w - rb + rb * math.cos(r), ya + rb + rb * math.sin(r)))
        y0, y1 = ya + rb, ts - rs
        bumper = 0.02 * smoothstep(0.35, 0.9, (kf + kr) / max(self.re_front, self.re_rear, 0.01) * 3)
        for f in (0.3, 0.62, 0.86):
            bulge = 0.016 * math.sin(math.pi * f) if not self.boxy else 0.006 * math.sin(math.pi * f)
            x = w + bulge - tumble * f ** 2 + (bumper if f < 0.5 else 0.0)
            pts.append((x, lerp(y0, y1, f)))
        xs = w - tumble
        for a in (0, 35, 65, 90):
            r = math.radians(a)
            pts.append((xs - rs + rs * math.cos(r), ts - rs + rs * math.sin(r)))
        x_top = xs - rs
        if self.pickup and self.bed[0] <= z <= self.bed[1]:
            floor = g.yF + 0.04
            pts += [(x_top - 0.03, ts), (x_top - 0.04, floor), (0.0, floor)]
        else:
            for f in (0.4, 0.75, 1.0):
                pts.append((x_top * (1 - f), ts + (tc - ts) * (1 - (1 - f) ** 2)))
        return pts

    def stations(self):
        g = self.g
        special = []
        low = self.detail < 1  # a traffic car: fewer sections round the arches and ends, no seams
        for za, ra in zip(self.axles, self.arch_r):
            # Seven sections round an arch read as round; more cost the player's car its budget.
            n = max(3, int(9 * self.detail)) if low else 7
            for i in range(n + 1):
                special.append(za + ra * math.cos(math.pi * i / n))
            special += [za - ra - 0.012, za + ra + 0.012]
        for e in (0.0, 0.6, 0.92, 1.0) if low else (0.0, 0.45, 0.75, 0.92, 1.0):
            special.append(g.zF - self.re_front + self.re_front * e)
            special.append(g.zB + self.re_rear - self.re_rear * e)
        special += [g.zWs, g.zWs + 0.04, g.zRw]
        for z in [] if low else self.seams():
            special += [z - 0.006, z + 0.006]
        if self.bed:
            special += [self.bed[0], self.bed[0] - 0.005, self.bed[1], self.bed[1] + 0.005]
        step = 0.2 / self.detail
        zs = []
        n = int((g.zF - g.zB) / step)
        for i in range(n + 1):
            z = g.zB + (g.zF - g.zB) * i / n
            if min(abs(z - s) for s in special) > step * 0.4:
                zs.append(z)
        zs = sorted(set(round(z, 5) for z in zs + special if g.zB - 1e-9 <= z <= g.zF + 1e-9))
        out = []
        for z in zs:
            if not out or z - out[-1] > 0.003:
                out.append(z)
        return out

    def seams(self):
        g = self.g
        zb = g.zRf - (g.zRf - g.zRr) * (0.45 if g.style not in ("van", "suv") else 0.4)
        zs = [g.zWs - 0.06]
        if g.style in ("sedan", "suv", "van"):
            zs += [zb, g.zRr + 0.02]
        else:
            zs += [zb - 0.02 if g.style != "pickup" else g.zRr - 0.02]
        return zs

    # ---- surface look-ups for patches laid on the shell ----
    def inside(self, x, y, z):
        pts = self.section(z)
        poly = pts + [(-p[0], p[1]) for p in reversed(pts)]
        x = abs(x)
        n, hit = len(poly), False
        for k in range(n):
            (x0, y0), (x1, y1) = poly[k], poly[(k + 1) % n]
            if (y0 > y) != (y1 > y):
                xi = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                if xi > x:
                    hit = not hit
        return hit

    def end_z(self, x, y, front, reach=None):
        """Where a line along z at (x, y) first meets the shell coming from the front (or rear),
        looking no further in than `reach`: stepping in from the end and then halving the step,
        so an arch or the pick-up's open bed further in does not hide the end's skin."""
        g = self.g
        depth = reach if reach is not None else (self.re_front if front else self.re_rear) + 0.3
        sign = -1.0 if front else 1.0
        end = g.zF if front else g.zB
        step = 0.02
        n = max(1, int(depth / step))
        prev = end
        for i in range(1, n + 1):
            z = end + sign * step * i
            if self.inside(x, y, z):
                out, inn = prev, z
                for _ in range(14):
                    mid = (out + inn) / 2
                    out, inn = (out, mid) if self.inside(x, y, mid) else (mid, inn)
                return inn
            prev = z
        return None

    def side_x(self, y, z):
        pts = self.section(z)
        best = 0.0
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if (y0 - y) * (y1 - y) <= 0 and y1 != y0:
                best = max(best, x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        return best

    def top_y(self, x, z):
        pts = self.section(z)
        x = abs(x)
        best = 0.0
        for (x0, y0), (x1, y1) in zip(pts[8:], pts[9:]):
            if (x0 - x) * (x1 - x) <= 0 and x1 != x0:
                best = max(best, y0 + (x - x0) * (y1 - y0) / (x1 - x0))
        return best

    # ---- building ----
    def body_material(self, zi, zj, j):
        g = self.g
        zm = (zi + zj) / 2
        if j in (FLOOR, WELL, ARCH_ROOF):
            return TRIM
        kf, kr = self.end_shrink(zm)
        in_arch = any(abs(zm - za) < ra for za, ra in zip(self.axles, self.arch_r))
        if j in CORNER:
            if kf > 0.01 or kr > 0.01 or not in_arch and self.axles[1] < zm < self.axles[0]:
                return TRIM  # bumper lips and sills in dark plastic
            return BODY
        if j in SIDE and any(abs(zm - s) < 0.006 for s in self.seams()) and zm > g.zRw - 0.3:
            return TRIM
        if self.bed and self.bed[0] <= zm <= self.bed[1] and j >= TOP[1]:
            return TRIM
        if j in TOP and g.zWs + 0.035 < zm < g.zF - self.re_front * 0.35:
            return HOOD
        return BODY

    def build_body(self, mesh):
        zs = self.stations()
        pts = [[(x, y, z) for x, y in self.section(z)] for z in zs]
        mesh.grid(pts, lambda i, j: self.body_material(zs[i], zs[i + 1], j), mirror=True)
        # End caps: flat faces inside the rounded ends, behind the lamps and grille.
        for i, normal in ((len(zs) - 1, (0.0, 0.0, 1.0)), (0, (0.0, 0.0, -1.0))):
            ring = pts[i]
            cy = sum(p[1] for p in ring) / len(ring)
            mesh.fan(BODY, (0.0, cy, ring[0][2]), ring, normal, mirror=True)

    def gh_stations(self):
        g = self.g
        zs = []
        low = self.detail < 1
        nw = max(2 if low else 4, int(7 * self.detail))
        for i in range(nw + 1):
            zs.append(lerp(g.zWs, g.zRf, i / nw))
        n = max(2, int((g.zRf - g.zRr) / (0.2 / self.detail)))
        for i in range(1, n):
            zs.append(lerp(g.zRf, g.zRr, i / n))
        for zp, half in self.pillars():
            zs += [zp - half, zp + half]
        nr = max(2 if low else 3, int(5 * self.detail)) if g.zRr - g.zRw > 0.1 else 1
        for i in range(nr + 1):
            zs.append(lerp(g.zRr, g.zRw, i / nr))
        zs = sorted(set(round(z, 5) for z in zs), reverse=True)
        out = []
        for z in zs:
            if not out or out[-1] - z > 0.004:
                out.append(z)
        return out

    def pillars(self):
        g = self.g
        zb = g.zRf - (g.zRf - g.zRr) * (0.45 if g.style not in ("van", "suv") else 0.4)
        out = [(zb, 0.05)]
        if g.style in ("suv", "van", "sedan"):
            out.append((g.zRr + (g.zRf - g.zRr) * 0.18, 0.04))
        return out

    def gh_height(self, z):
        g = self.g
        H = g.yR - self.gh_base
        if z >= g.zRf:
            f = (g.zWs - z) / max(0.01, g.zWs - g.zRf)
            return self.gh_base + H * (1.3 * f - 0.3 * f * f)
        if z >= g.zRr:
            t = (z - g.zRr) / max(0.01, g.zRf - g.zRr)
            return g.yR + 0.02 * math.sin(math.pi * t)
        f = (g.zRr - z) / max(0.01, g.zRr - g.zRw)
        return g.yR - H * (1.3 * f - 0.3 * f * f)

    def gh_section(self, z):
        g = self.g
        h = self.gh_height(z)
        hs = max(0.0, h - self.gh_base)
        lean = (0.05 if self.boxy else 0.13) * hs / max(0.1, g.yR - self.gh_base)
        gw = g.gw
        gr = gw - lean
        rr = min(0.08 if not self.boxy else 0.05, hs * 0.4)
        b = self.gh_base
        crown = (0.03 if not self.boxy else 0.015) * hs / max(0.1, g.yR - b)
        pts = [(gw, b), (lerp(gw, gr, 0.5) + 0.008 * (hs > 0.05), b + (hs - rr) * 0.5), (gr, b + hs - rr)]
        for a in (40, 90):
            r = math.radians(a)
            pts.append((gr - rr + rr * math.cos(r), b + hs - rr + rr * math.sin(r)))
        pts += [((gr - rr) * 0.5, b + hs + crown * 0.75), (0.0, b + hs + crown)]
        return pts

    def gh_material(self, za, zb, j):
        g = self.g
        zm = (za + zb) / 2
        side, corner = j < 2, j in (2, 3)
        if zm > g.zRf:  # windshield
            return SIDE_GLASS if side else BODY if corner else WINDSHIELD
        if zm >= g.zRr:
            if side:
                if any(abs(zm - zp) < half for zp, half in self.pillars()):
                    return BODY
                return SIDE_GLASS
            return ROOF
        if side:
            return SIDE_GLASS if self.boxy or g.style in ("hatch", "rally") else BODY
        return BODY if corner else SIDE_GLASS

    def build_glasshouse(self, body_mesh, glass_mesh):
        zs = self.gh_stations()
        pts = [[(x, y, z) for x, y in self.gh_section(z)] for z in zs]
        # Rows run rear-wards here: columns go up and in, so cross(d/dj, d/di) faces out.
        normals = [[(-n[0], -n[1], -n[2]) for n in row] for row in grid_normals(pts)]
        mats = [[self.gh_material(zs[i], zs[i + 1], j) for j in range(len(pts[0]) - 1)] for i in range(len(zs) - 1)]
        glassy = (WINDSHIELD, SIDE_GLASS)
        body_mesh.grid(pts, lambda i, j: None if mats[i][j] in glassy else mats[i][j], mirror=True, normals=normals)
        glass_mesh.grid(pts, lambda i, j: mats[i][j] if mats[i][j] in glassy else None, mirror=True, normals=normals)

    # ---- patches on the ends ----
    def end_fit(self, cx, cy, hw, hh, front, roundness=4.0, reach=None, n=8):
        """The largest of a few shrinking scales, and the least drop, at which a patch of this size
        lies wholly on the end (0 when none does): lamps shrink or sit lower to fit a rounded end
        instead of going missing."""
        for k in (1.0, 0.9, 0.8, 0.7, 0.6, 0.5):
            for dy in (0.0, -0.02, -0.04, -0.06, -0.08):
                ok = self.end_z(cx, cy + dy, front, reach) is not None
                for a in range(n):
                    t = 2 * math.pi * a / n
                    c, sn = math.cos(t), math.sin(t)
                    ln = (abs(c) ** roundness + abs(sn) ** roundness) ** (1 / roundness)
                    if not ok or self.end_z(cx + k * hw * c / ln, cy + dy + k * hh * sn / ln, front, reach) is None:
                        ok = False
                        break
                if ok:
                    return k, dy
        return 0.0, 0.0

    def end_patch(self, mesh, material, cx, cy, hw, hh, front, roundness=4.0, mirror=False, lift=0.004, nu=7, nv=4,
                  reach=None):
        """A rounded-rectangle (roundness 2: an ellipse) patch lying on the front or rear end."""
        rows = []
        for a in range(nv + 1):
            row = []
            v = -1 + 2 * a / nv
            for b in range(nu + 1):
                u = -1 + 2 * b / nu
                m = max(abs(u), abs(v))
                ln = (abs(u) ** roundness + abs(v) ** roundness) ** (1 / roundness) if m > 0 else 1.0
                s = m / ln if m > 0 else 0.0
                x, y = cx + hw * u * s, cy + hh * v * s
                z = self.end_z(x, y, front, reach)
                if z is None:
                    return False
                row.append((x, y, z))
            rows.append(row)
        normals = grid_normals(rows)
        if (normals[nv // 2][nu // 2][2] > 0) != front:
            normals = [[(-n[0], -n[1], -n[2]) for n in r] for r in normals]
        pts = [[(p[0] + n[0] * lift, p[1] + n[1] * lift, p[2] + n[2] * lift) for p, n in zip(r, nr)]
               for r, nr in zip(rows, normals)]
        uv = (lambda i, j: (1 - j / nu, 1 - i / nv)) if front else (lambda i, j: (j / nu, 1 - i / nv))
        mesh.grid(pts, lambda i, j: material, mirror=mirror, uv=uv, normals=normals)
        return True

    def side_patch(self, mesh, material, z0, z1, y0, y1, lift=0.004, nu=4, nv=1):
        """A strip on the body side between z0..z1 and heights y0..y1 (both sides)."""
        rows = []
        for a in range(nv + 1):
            y = lerp(y0, y1, a / nv)
            rows.append([(self.side_x(y, lerp(z0, z1, b / nu)) + lift, y, lerp(z0, z1, b / nu)) for b in range(nu + 1)])
        n = (1.0, 0.0, 0.0)
        mesh.grid(rows, lambda i, j: material, mirror=True, normals=[[n] * (nu + 1) for _ in rows])

    def top_patch(self, mesh, material, x0, x1, z0, z1, lift=0.004, nu=1, nv=6, mirror=False):
        rows = []
        for a in range(nv + 1):
            z = lerp(z0, z1, a / nv)
            rows.append([(lerp(x0, x1, b / nu), self.top_y(lerp(x0, x1, b / nu), z) + lift, z) for b in range(nu + 1)])
        n = (0.0, 1.0, 0.0)
        mesh.grid(rows, lambda i, j: material, mirror=mirror, normals=[[n] * (nu + 1) for _ in rows])
