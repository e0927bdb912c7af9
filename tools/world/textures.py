"""Textures and materials of the worlds: the main building atlases (day and night), ground,
roads, water and the props' colours."""

import content as cw

W = "World/"


def _hash(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 0xFFFFFFFF


def building_atlas(night):
    """A facade of 8 x 8 window bays: concrete and glass by day; dark walls and lit rooms by night.
    The building boxes are scaled so that one bay is about 4 m wide and 3.5 m high."""
    size, bays = 256, 8
    cell = size // bays

    def pixel(x, y):
        bx, by = x // cell, y // cell
        u, v = (x % cell) / cell, (y % cell) / cell
        window = 0.18 < u < 0.82 and 0.22 < v < 0.78
        grain = _hash(x, y, 3) * 0.04
        if not night:
            if window:
                sky = 0.55 + 0.3 * (1 - v) + _hash(bx, by, 1) * 0.1
                return (0.28 * sky + grain, 0.38 * sky + grain, 0.5 * sky + grain, 1)
            return (0.72 + grain, 0.7 + grain, 0.66 + grain, 1)
        if window:
            lit = _hash(bx, by, 7)
            if lit > 0.45:
                warm = _hash(bx, by, 9)
                k = 0.75 + 0.25 * (1 - abs(v - 0.5) * 2)
                return ((1.0 if warm > 0.3 else 0.75) * k, (0.82 if warm > 0.3 else 0.88) * k,
                        (0.5 if warm > 0.3 else 1.0) * k, 1)
            return (0.05 + grain, 0.06 + grain, 0.09 + grain, 1)
        return (0.1 + grain, 0.1 + grain, 0.12 + grain, 1)

    cw.write_png("Misc/MainBuildingAtlas" + ("Night" if night else "Day"), size, size, pixel)


def asphalt():
    def pixel(x, y):
        n = _hash(x, y, 11) * 0.08 + _hash(x // 4, y // 4, 12) * 0.05
        g = 0.2 + n
        return (g, g, g * 1.04, 1)

    cw.write_png(W + "AsphaltTex", 128, 128, pixel)


def road_marks():
    """One lane's width of road: dashed centre line on the left edge; the road mesh tiles it."""
    def pixel(x, y):
        n = _hash(x, y, 21) * 0.07
        g = 0.19 + n
        if x < 4 and (y // 32) % 2 == 0:
            return (0.92, 0.86, 0.55, 1)
        if x > 123:
            return (0.85, 0.85, 0.85, 1)
        return (g, g, g * 1.04, 1)

    cw.write_png(W + "RoadLaneTex", 128, 128, pixel)


def grass():
    def pixel(x, y):
        n = _hash(x, y, 31) * 0.12 + _hash(x // 8, y // 8, 32) * 0.1
        return (0.2 + n * 0.5, 0.36 + n, 0.16 + n * 0.4, 1)

    cw.write_png(W + "GrassTex", 128, 128, pixel)


def sand():
    def pixel(x, y):
        n = _hash(x, y, 41) * 0.08 + _hash(x // 6, y // 6, 42) * 0.08
        return (0.78 + n, 0.66 + n, 0.46 + n, 1)

    cw.write_png(W + "SandTex", 128, 128, pixel)


def rock():
    def pixel(x, y):
        n = _hash(x, y, 51) * 0.1 + _hash(x // 5, y // 9, 52) * 0.15
        return (0.52 + n, 0.36 + n * 0.8, 0.26 + n * 0.6, 1)

    cw.write_png(W + "RockTex", 128, 128, pixel)


def concrete():
    def pixel(x, y):
        n = _hash(x, y, 61) * 0.06
        seam = x % 64 < 2 or y % 64 < 2
        g = (0.45 if seam else 0.62) + n
        return (g, g, g * 0.98, 1)

    cw.write_png(W + "ConcreteTex", 128, 128, pixel)


def lamp_pool():
    """The pool a street lamp throws on the road: bright under the lamp, fading out to its rim."""
    size = 64

    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r2 = min(1.0, u * u + v * v)
        a = (1 - r2) ** 1.5 * (0.6 + 0.4 * (1 - r2))
        return (1, 1, 1, a)

    cw.write_png(W + "LampPoolTex", size, size, pixel)


def write_materials():
    mat = cw.write_material
    mat(W + "MainBuilding", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.2},
        textures={"_MainTex": "Misc/MainBuildingAtlasDay"})
    mat(W + "Asphalt", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.15},
        textures={"_MainTex": W + "AsphaltTex"})
    mat(W + "Road", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.2},
        textures={"_MainTex": W + "RoadLaneTex"})
    mat(W + "Grass", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.05},
        textures={"_MainTex": W + "GrassTex"})
    mat(W + "Sand", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.05},
        textures={"_MainTex": W + "SandTex"})
    mat(W + "Rock", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.1},
        textures={"_MainTex": W + "RockTex"})
    mat(W + "Concrete", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.1},
        textures={"_MainTex": W + "ConcreteTex"})
    mat(W + "Sidewalk", "Standard", colors={"_Color": [0.78, 0.76, 0.72, 1]}, floats={"_Glossiness": 0.1},
        textures={"_MainTex": W + "ConcreteTex"})
    mat(W + "Water", "Standard", colors={"_Color": [0.12, 0.32, 0.45, 1]}, floats={"_Glossiness": 0.92, "_Metallic": 0.1})
    mat(W + "Roof", "Standard", colors={"_Color": [0.3, 0.31, 0.33, 1]}, floats={"_Glossiness": 0.1})
    mat(W + "Steel", "Standard", colors={"_Color": [0.55, 0.57, 0.6, 1]}, floats={"_Glossiness": 0.5, "_Metallic": 0.7})
    mat(W + "LampGlow", "Emissive", colors={"_Color": [1.0, 0.86, 0.6, 1]}, floats={"_Intensity": 1.6})
    # Projected down from each lamp at night: lamplight without a per-pixel light per lamp.
    mat(W + "LampPool", "Projector", colors={"_Color": [1.0, 0.86, 0.62, 1]}, floats={"_Intensity": 1.6},
        textures={"_MainTex": W + "LampPoolTex"})
    mat(W + "WindowGlow", "Emissive", colors={"_Color": [1.0, 0.82, 0.52, 1]}, floats={"_Intensity": 1.0})
    mat(W + "RampStripe", "Standard", colors={"_Color": [1.0, 0.62, 0.1, 1]}, floats={"_Glossiness": 0.3})
    mat(W + "Marker", "Emissive", colors={"_Color": [1.0, 0.5, 0.1, 1]}, floats={"_Intensity": 1.2})
    mat(W + "Cash", "Emissive", colors={"_Color": [0.35, 1.0, 0.45, 1]}, floats={"_Intensity": 1.2})
    mat(W + "RunwayMark", "Standard", colors={"_Color": [0.95, 0.95, 0.95, 1]}, floats={"_Glossiness": 0.2})
    for name, c in (("ContainerRed", [0.7, 0.16, 0.12, 1]), ("ContainerBlue", [0.12, 0.3, 0.62, 1]),
                    ("ContainerGreen", [0.15, 0.5, 0.3, 1]), ("ContainerYellow", [0.85, 0.65, 0.12, 1]),
                    ("CraneYellow", [0.95, 0.72, 0.1, 1]), ("HangarGrey", [0.6, 0.63, 0.66, 1]),
                    ("BrickRed", [0.55, 0.25, 0.2, 1]), ("Plaster", [0.86, 0.8, 0.7, 1]),
                    ("ShopBlue", [0.2, 0.45, 0.85, 1]), ("ShopOrange", [0.95, 0.5, 0.12, 1]),
                    ("Tree", [0.18, 0.42, 0.2, 1]), ("Trunk", [0.35, 0.24, 0.15, 1]),
                    ("Barrier", [0.85, 0.85, 0.82, 1]), ("Kerb", [0.7, 0.7, 0.68, 1])):
        mat(W + name, "Standard", colors={"_Color": c}, floats={"_Glossiness": 0.25})


def write_all():
    building_atlas(False)
    building_atlas(True)
    asphalt()
    road_marks()
    grass()
    sand()
    rock()
    concrete()
    lamp_pool()
    write_materials()


# The segments of each digit on a 7-segment face: a top, b upper right, c lower right, d bottom,
# e lower left, f upper left, g middle.
_DIGIT_SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
                   "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def _digit_strokes(ch, x0, y0, w, h):
    """The strokes ((ax, ay), (bx, by)) of one digit in the box (x0, y0, w, h), y down."""
    x1, ym, y1 = x0 + w, y0 + h / 2, y0 + h
    seg = {"a": ((x0, y0), (x1, y0)), "b": ((x1, y0), (x1, ym)), "c": ((x1, ym), (x1, y1)),
           "d": ((x0, y1), (x1, y1)), "e": ((x0, ym), (x0, y1)), "f": ((x0, y0), (x0, ym)), "g": ((x0, ym), (x1, ym))}
    return [seg[s] for s in _DIGIT_SEGMENTS[ch]]


def speed_camera_sign(rel_path, speed):
    """A speed camera's sign as the driver reads it: the speed in a red ring above a camera on a
    blue plate, on a grey backing. 128 x 192; the board that shows it is 2 wide and 3 high."""
    from lib import canvas as cv
    c = cv.Canvas(128, 192)
    c.fill(cv.rbox(64, 96, 64, 96), (0.32, 0.34, 0.37, 1))
    c.fill(cv.rbox(64, 96, 60, 92, 8), (0.85, 0.86, 0.88, 1))
    # The limit: a white disc in a red ring, the number in black.
    c.fill(cv.circle(64, 62, 54), (0.86, 0.08, 0.06, 1))
    c.fill(cv.circle(64, 62, 41), (1, 1, 1, 1))
    text = str(int(speed))
    w, h, gap, stroke = (14, 30, 7, 3.4) if len(text) > 2 else (18, 34, 9, 4.0)
    # A one takes a narrow cell, as on a road sign.
    widths = [w * 0.4 if ch == "1" else w for ch in text]
    total = sum(widths) + (len(text) - 1) * gap
    x0 = 64 - total / 2
    for ch, cell in zip(text, widths):
        for (ax, ay), (bx, by) in _digit_strokes(ch, x0, 62 - h / 2, cell, h):
            c.fill(cv.segment(ax, ay, bx, by, stroke), (0.05, 0.05, 0.06, 1),
                   bounds=(int(x0) - 8, 20, int(x0 + cell) + 9, 104))
        x0 += cell + gap
    # The camera below it.
    c.fill(cv.rbox(64, 152, 50, 30, 6), (0.1, 0.3, 0.7, 1))
    c.fill(cv.rbox(64, 156, 28, 16, 4), (1, 1, 1, 1))
    c.fill(cv.rbox(52, 137, 8, 4, 2), (1, 1, 1, 1))
    c.fill(cv.circle(64, 156, 11), (0.1, 0.3, 0.7, 1))
    c.fill(cv.circle(64, 156, 7), (1, 1, 1, 1))
    c.fill(cv.circle(84, 146, 2.5), (0.1, 0.3, 0.7, 1))
    cw.write_png(rel_path, c.w, c.h, lambda x, y: tuple(c.px[y * c.w + x]))
