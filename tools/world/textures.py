"""Textures and materials of the worlds: the main building atlases (day and night), ground,
roads, water and the props' colours."""

import content as cw

W = "World/"


def _hash(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 0xFFFFFFFF


# The building atlas: one texture for every district's facades, so that one material (swapped
# for its night look at dusk) draws them all. Regions in pixels of the 512 square image:
# x0, y0, x1, y1, and the metres of wall one region covers (width, height); the image is stored
# at half this size.
ATLAS_SIZE = 512
ATLAS = {
    "glass": (0, 0, 256, 256, 32.0, 28.0),      # downtown: curtain wall, 8 bays of 4 m, floors of 3.5 m
    "brick": (256, 0, 512, 256, 32.0, 28.0),    # old town: brick with tall windows
    "plaster": (0, 256, 256, 512, 32.0, 28.0),  # old town: plaster with shutters
    "shops": (256, 256, 512, 384, 32.0, 4.5),   # ground floors: shop windows under signs
    "shed": (256, 384, 512, 512, 32.0, 10.0),   # port sheds and hangars: ribbed metal, a row of high windows
}


def atlas_uv(region):
    """The region's corners in texture space, a stored texel in from its edges."""
    x0, y0, x1, y1, _, _ = ATLAS[region]
    n = float(ATLAS_SIZE)
    return (x0 + 1) / n, (y0 + 1) / n, (x1 - 1) / n, (y1 - 1) / n


SIGN_COLOURS = [(0.85, 0.2, 0.15), (0.15, 0.45, 0.8), (0.95, 0.7, 0.1), (0.2, 0.6, 0.3), (0.75, 0.3, 0.6)]


def _lit(bx, by, seed, night, share=0.45):
    return night and _hash(bx, by, seed) > share


def _room(v, bx, by, seed):
    warm = _hash(bx, by, seed + 2) > 0.3
    k = 0.75 + 0.25 * (1 - abs(v - 0.5) * 2)
    return ((1.0 if warm else 0.75) * k, (0.82 if warm else 0.88) * k, (0.5 if warm else 1.0) * k, 1)


def _glass(x, y, night):
    cell = 32
    bx, by = x // cell, y // cell
    u, v = (x % cell) / cell, (y % cell) / cell
    grain = _hash(x, y, 3) * 0.03
    mullion = u < 0.08 or u > 0.92
    spandrel = v > 0.8
    if mullion or spandrel:
        g = (0.12 if night else 0.55) + grain
        return (g, g * 1.02, g * 1.06, 1)
    if _lit(bx, by, 7, night, 0.5):
        return _room(v, bx, by, 7)
    if night:
        return (0.04 + grain, 0.06 + grain, 0.1 + grain, 1)
    sky = 0.6 + 0.35 * (1 - v) * (1 - u * 0.4) + _hash(bx, by, 1) * 0.08
    return (0.22 * sky + grain, 0.38 * sky + grain, 0.52 * sky + grain, 1)


def _brick(x, y, night):
    cell = 32
    bx, by = x // cell, y // cell
    u, v = (x % cell) / cell, (y % cell) / cell
    window = 0.3 < u < 0.7 and 0.18 < v < 0.78
    lintel = 0.3 < u < 0.7 and 0.12 < v <= 0.18
    if window:
        if _lit(bx, by, 17, night, 0.5):
            return _room(v, bx, by, 17)
        frame = abs(u - 0.5) < 0.02 or abs(v - 0.48) < 0.015
        g = 0.85 if frame and not night else (0.05 if night else 0.2)
        return (g, g, g * 1.1, 1)
    # Courses of brick, mortar lines every 4 pixels, joints staggered.
    row = y // 4
    mortar = y % 4 == 0 or (x + (row % 2) * 4) % 8 == 0
    n = _hash(x // 8, row, 19) * 0.12
    if lintel:
        r, g, b = 0.78, 0.74, 0.66
    elif mortar:
        r, g, b = 0.62, 0.58, 0.52
    else:
        r, g, b = 0.58 + n, 0.27 + n * 0.5, 0.2 + n * 0.4
    k = 0.16 if night else 1.0
    return (r * k, g * k, b * k, 1)


def _plaster(x, y, night):
    cell = 32
    bx, by = x // cell, y // cell
    u, v = (x % cell) / cell, (y % cell) / cell
    tint = [(0.9, 0.82, 0.66), (0.86, 0.74, 0.64), (0.8, 0.84, 0.78), (0.92, 0.88, 0.8)][int(_hash(bx // 2, 0, 23) * 4) % 4]
    window = 0.34 < u < 0.66 and 0.22 < v < 0.74
    shutter = (0.22 < u <= 0.34 or 0.66 <= u < 0.78) and 0.22 < v < 0.74
    sill = 0.3 < u < 0.7 and 0.74 <= v < 0.79
    grain = _hash(x, y, 29) * 0.05
    k = 0.15 if night else 1.0
    if window:
        if _lit(bx, by, 27, night, 0.4):
            return _room(v, bx, by, 27)
        g = 0.05 if night else 0.22
        return (g, g, g * 1.15, 1)
    if shutter:
        return (0.2 * k + grain * k, 0.42 * k + grain * k, 0.32 * k, 1)
    if sill:
        return (0.95 * k, 0.95 * k, 0.92 * k, 1)
    return ((tint[0] + grain) * k, (tint[1] + grain) * k, (tint[2] + grain) * k, 1)


def _shops(x, y, night):
    """Four shops of 8 m along the region: a coloured sign over a glass front with a door."""
    h = 128
    shop = x // 64
    u, v = (x % 64) / 64, y / h
    colour = SIGN_COLOURS[int(_hash(shop, 0, 31) * len(SIGN_COLOURS)) % len(SIGN_COLOURS)]
    pillar = u < 0.05 or u > 0.95
    if pillar:
        g = 0.1 if night else 0.5
        return (g, g, g, 1)
    if v < 0.26:  # the sign band, lettering as light bars
        letters = 0.2 < u < 0.8 and 0.08 < v < 0.18 and (x // 3) % 3 != 0 and _hash(x // 3, shop, 33) > 0.25
        if letters:
            return (1.0, 1.0, 0.95, 1) if night else (0.97, 0.97, 0.95, 1)
        k = 0.75 if night else 1.0
        return (colour[0] * k, colour[1] * k, colour[2] * k, 1)
    if v > 0.97:
        return (0.25, 0.25, 0.25, 1)
    door = 0.42 < u < 0.58
    mullion = abs(u - 0.24) < 0.01 or abs(u - 0.76) < 0.01
    if mullion or (door and abs(u - 0.5) < 0.01):
        g = 0.08 if night else 0.35
        return (g, g, g, 1)
    if night:
        k = 0.8 + 0.2 * _hash(shop, 1, 35)
        return (1.0 * k, 0.9 * k, 0.7 * k, 1)
    # Glass by day: the street reflected, darker low down, goods on shelves.
    goods = 0.55 < v < 0.85 and not door and _hash(x // 5, y // 6, 37) > 0.55
    if goods:
        c = SIGN_COLOURS[int(_hash(x // 5, y // 6, 39) * 5) % 5]
        return (c[0] * 0.7, c[1] * 0.7, c[2] * 0.7, 1)
    g = 0.3 + 0.25 * (1 - v)
    return (g * 0.8, g * 0.92, g, 1)


def _shed(x, y, night):
    v = y / 128
    rib = (x % 8) < 2
    grain = _hash(x, y, 41) * 0.03
    if 0.12 < v < 0.3 and (x % 32) > 4:  # the high windows
        if night and _hash(x // 32, 0, 43) > 0.5:
            return (0.9, 0.85, 0.65, 1)
        g = 0.04 if night else 0.25
        return (g, g * 1.05, g * 1.15, 1)
    g = (0.5 if rib else 0.62) + grain
    k = 0.12 if night else 1.0
    return (g * 0.95 * k, g * k, g * 1.04 * k, 1)


def building_atlas(night):
    """Every district's facade in one image, by day and by night (dark walls, lit rooms and shop
    fronts); see ATLAS for where each lies."""
    painters = {"glass": _glass, "brick": _brick, "plaster": _plaster, "shops": _shops, "shed": _shed}
    regions = [(name, r) for name, r in ATLAS.items()]

    def paint(x, y):
        for name, (x0, y0, x1, y1, _, _) in regions:
            if x0 <= x < x1 and y0 <= y < y1:
                return painters[name](x - x0, y - y0, night)
        return (0, 0, 0, 1)

    # Painted at the atlas's layout size and stored at half of it, each texel the mean of four:
    # a quarter of the memory, and the window grids still read.
    def pixel(x, y):
        samples = [paint(2 * x + i, 2 * y + j) for i in (0, 1) for j in (0, 1)]
        return tuple(sum(c[k] for c in samples) / 4 for k in range(4))

    half = ATLAS_SIZE // 2
    cw.write_png("Misc/MainBuildingAtlas" + ("Night" if night else "Day"), half, half, pixel)


def zebra():
    """A crossing's stripes across the lane: white bars with worn edges on asphalt."""
    def pixel(x, y):
        n = _hash(x, y, 71) * 0.07
        if (x // 16) % 2 == 0 and _hash(x // 2, y // 2, 73) > 0.06:
            return (0.9 - n, 0.9 - n, 0.88 - n, 1)
        g = 0.19 + n
        return (g, g, g * 1.04, 1)

    cw.write_png(W + "ZebraTex", 64, 16, pixel)


# The street furniture's colours, one texel each of a 4 x 4 palette: benches, bins, shelters,
# parapets, roofs and roof plant share one material.
PALETTE = ["wood", "steel", "bin", "glass", "sign", "parapet", "white", "red", "tiles", "dark", "plant", "slate",
           "wood2", "steel2", "plaster", "black"]
PALETTE_COLOURS = {"wood": (0.45, 0.3, 0.18), "steel": (0.5, 0.52, 0.55), "bin": (0.15, 0.35, 0.2),
                   "glass": (0.55, 0.68, 0.74), "sign": (0.2, 0.45, 0.85), "parapet": (0.52, 0.51, 0.49),
                   "white": (0.92, 0.92, 0.9), "red": (0.8, 0.2, 0.15), "tiles": (0.55, 0.24, 0.16),
                   "dark": (0.12, 0.13, 0.12), "plant": (0.62, 0.64, 0.66), "slate": (0.3, 0.31, 0.34),
                   "wood2": (0.36, 0.24, 0.15), "steel2": (0.38, 0.4, 0.43), "plaster": (0.86, 0.8, 0.7),
                   "black": (0.05, 0.05, 0.05)}


def palette_uv(name):
    k = PALETTE.index(name)
    return ((k % 4) + 0.5) / 4, ((k // 4) + 0.5) / 4


def palette():
    def pixel(x, y):
        c = PALETTE_COLOURS[PALETTE[(y // 4) * 4 + x // 4]]
        return (c[0], c[1], c[2], 1)

    cw.write_png(W + "PaletteTex", 16, 16, pixel)


# District signs: each name drawn in a 5x7 pixel font on a board (white on blue).
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    " ": ["00000"] * 7,
}
DISTRICTS = ["DOWNTOWN", "OLD TOWN", "PORT", "AIRPORT", "HILLS"]


def district_signs():
    """One board per district name, stacked in one texture (rows of 32 pixels)."""
    w, row = 256, 32
    h = row * 8

    def pixel(x, y):
        k = y // row
        if k >= len(DISTRICTS):
            return (0.1, 0.3, 0.6, 1)
        yy = y % row
        if yy < 2 or yy >= row - 2 or x < 2 or x >= w - 2:
            return (0.95, 0.95, 0.95, 1)
        text = DISTRICTS[k]
        scale = 3
        tw = len(text) * 6 * scale
        gx, gy = (x - (w - tw) // 2), yy - (row - 7 * scale) // 2
        if 0 <= gx < tw and 0 <= gy < 7 * scale:
            ch, cx = text[gx // (6 * scale)], (gx % (6 * scale)) // scale
            if cx < 5 and FONT[ch][gy // scale][cx] == "1":
                return (0.97, 0.97, 0.97, 1)
        return (0.08, 0.3, 0.62, 1)

    cw.write_png(W + "DistrictSignsTex", w, h, pixel)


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
    mat(W + "Furniture", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.3},
        textures={"_MainTex": W + "PaletteTex"})
    mat(W + "Zebra", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.2},
        textures={"_MainTex": W + "ZebraTex"})
    mat(W + "DistrictSign", "Standard", colors={"_Color": [1, 1, 1, 1]}, floats={"_Glossiness": 0.3},
        textures={"_MainTex": W + "DistrictSignsTex"})
    # The lit lamps of the traffic lights, in front of their dark lenses.
    mat(W + "SignalRed", "Emissive", colors={"_Color": [1.0, 0.12, 0.08, 1]}, floats={"_Intensity": 1.8})
    mat(W + "SignalAmber", "Emissive", colors={"_Color": [1.0, 0.62, 0.05, 1]}, floats={"_Intensity": 1.8})
    mat(W + "SignalGreen", "Emissive", colors={"_Color": [0.15, 1.0, 0.45, 1]}, floats={"_Intensity": 1.8})
    mat(W + "RunwayMark", "Standard", colors={"_Color": [0.95, 0.95, 0.95, 1]}, floats={"_Glossiness": 0.2})
    for name, c in (("ContainerRed", [0.7, 0.16, 0.12, 1]), ("ContainerBlue", [0.12, 0.3, 0.62, 1]),
                    ("ContainerGreen", [0.15, 0.5, 0.3, 1]), ("ContainerYellow", [0.85, 0.65, 0.12, 1]),
                    ("CraneYellow", [0.95, 0.72, 0.1, 1]), ("HangarGrey", [0.6, 0.63, 0.66, 1]),
                    ("BrickRed", [0.55, 0.25, 0.2, 1]), ("Plaster", [0.86, 0.8, 0.7, 1]),
                    ("ShopBlue", [0.2, 0.45, 0.85, 1]), ("ShopOrange", [0.95, 0.5, 0.12, 1]),
                    ("Tree", [0.18, 0.42, 0.2, 1]), ("Trunk", [0.35, 0.24, 0.15, 1]),
                    ("Barrier", [0.85, 0.85, 0.82, 1]), ("Kerb", [0.7, 0.7, 0.68, 1]),
                    ("RoofTiles", [0.55, 0.24, 0.16, 1]), ("SlateRoof", [0.28, 0.3, 0.34, 1]),
                    ("Parapet", [0.5, 0.5, 0.5, 1]), ("Bench", [0.45, 0.3, 0.18, 1]),
                    ("BinGreen", [0.15, 0.35, 0.2, 1]), ("ShelterGlass", [0.55, 0.7, 0.75, 1]),
                    ("TowerRed", [0.8, 0.2, 0.15, 1]), ("TowerWhite", [0.92, 0.92, 0.9, 1]),
                    ("SignalBox", [0.12, 0.13, 0.12, 1]), ("CraneRed", [0.75, 0.18, 0.12, 1]),
                    ("VillaWhite", [0.95, 0.93, 0.88, 1])):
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
    zebra()
    palette()
    district_signs()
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
