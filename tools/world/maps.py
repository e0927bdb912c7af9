"""The layouts of the three worlds: the city map "Freeroam" and the map scenes "Canyon" and "Coast"."""
import math

from layout import Box, Ramp, Road, World

# The city's street grid: lines every 150 m from -375 to 375, both ways.
GRID = [-375.0, -225.0, -75.0, 75.0, 225.0, 375.0]
STREET_WIDTH = 16.0
CITY_HALF = 450.0
RING = 440.0  # the ring road round the city, on its edge
NODES = [-RING] + GRID + [RING]  # where the streets cross


def freeroam_layout():
    w = World("Freeroam")
    w.zones = {
        "city": Box("city", 0, 0, 2 * CITY_HALF, 2 * CITY_HALF),
        "port": Box("port", 900, -150, 500, 600),
        "airport": Box("airport", 0, 900, 1400, 500),
        "offroad": Box("offroad", -1000, 0, 700, 900),
    }
    w.bounds = Box("bounds", -100, 300, 2700, 1900)
    w.water_level = -3.0
    w.sea_side = (1.0, 0.0)

    # Streets: the grid and the ring along the city's edge, every one a long straight.
    for i, x in enumerate(NODES):
        w.roads.append(Road("AvenueNS%d" % i, [(x, -RING), (x, RING)], STREET_WIDTH, "city"))
    for i, z in enumerate(NODES):
        w.roads.append(Road("StreetEW%d" % i, [(-RING, z), (RING, z)], STREET_WIDTH, "city"))
    # Connections between the zones.
    w.roads.append(Road("PortCity", [(RING + STREET_WIDTH / 2, -75), (650, -75)], 18, "portCityConnection", speed=70))
    w.roads.append(Road("CityAirport", [(75, RING + STREET_WIDTH / 2), (75, 650)], 18, "cityAirportConnection", speed=70))
    w.roads.append(Road("CityOffroad", [(-RING - STREET_WIDTH / 2, 75), (-650, 75)], 18, "cityOffroadConnection", speed=70))
    w.roads.append(Road("AirportOffroad", [(-700, 900), (-1000, 900), (-1000, 450)], 18, "airportOffroadConnection",
                        speed=70))
    # Trails over the hills, and inside the port and the airport.
    w.roads.append(Road("OffroadTrail", [(-650, 75), (-800, 120), (-950, 40), (-1100, -120), (-1200, -300)], 9, "offroad"))
    w.roads.append(Road("OffroadRidge", [(-1000, 450), (-1050, 250), (-950, 40)], 9, "offroad"))
    w.roads.append(Road("PortQuayRoad", [(650, -75), (1100, -75)], 20, "port", speed=40))
    w.roads.append(Road("PortSpine", [(760, -420), (760, 120)], 16, "port", speed=40))
    w.roads.append(Road("AirportApron", [(75, 650), (75, 760)], 20, "airport", speed=40))
    w.roads.append(Road("AirportAccess", [(-700, 900), (-620, 900)], 18, "airport", speed=40))

    # Blocks between the streets (building plots), the squares and the ramps.
    edges = NODES
    for i in range(len(edges) - 1):
        for j in range(len(edges) - 1):
            x0, x1 = edges[i] + STREET_WIDTH / 2, edges[i + 1] - STREET_WIDTH / 2
            z0, z1 = edges[j] + STREET_WIDTH / 2, edges[j + 1] - STREET_WIDTH / 2
            w.blocks.append(Box("Block%d_%d" % (i, j), (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0))
    # Two blocks are open squares for drifting; one holds the shops.
    w.squares = [Box("DriftSquareCity", -150, -150, 134, 134), Box("DriftSquarePort", 900, 60, 200, 120),
                 Box("AirportApronSquare", 75, 720, 260, 120)]
    w.landmarks = {"CarShop": (150, 150), "TuningShop": (-150, 150), "RaceEntrance": (300, -150)}
    # Kickers on the city's two-way streets; the port's on its spine clear of the warehouses; the
    # long runway carries the big one, its weightless corridor the length of the runway, for the
    # longest flights (beside it the runway is wide open to the other way); the hills' on the
    # trail, sat on the ground it is driven onto.
    w.ramps = [Ramp("RampAvenue", 225, -300, 0), Ramp("RampStreet", 0, 375, 90),
               Ramp("RampPort", 760, -230, 0, 10, 18, 3.2),
               Ramp("RampRunway", 0, 950, 90, 14, 30, 6.5, both_ways=False, zero_g=640),
               # On the apron road's northbound lane: the southbound lane passes beside it.
               Ramp("RampApron", 80, 700, 0, 8, 20, 3.6, both_ways=False, zero_g=140),
               Ramp("RampOffroad", -875, 80, 242, 10, 16, 3.0)]
    # On the long east-west street through the city's middle, facing the port.
    w.spawn = (-300.0, 0.6, -78.6)
    w.spawn_heading = 90.0

    off = w.zones["offroad"]

    def hills(x, z):
        if not off.contains(x, z):
            return 0.0
        # Hills rise away from the zone's edges so the roads in meet flat ground.
        ex = min(x - off.min[0], off.max[0] - x)
        ez = min(z - off.min[1], off.max[1] - z)
        edge = max(0.0, min(1.0, min(ex, ez) / 120.0))
        h = (math.sin(x * 0.011) * math.cos(z * 0.013) * 14 + math.sin(x * 0.031 + 1.3) * math.sin(z * 0.027) * 5
             + 10)
        return max(0.0, h) * edge * edge

    w._height = hills
    return w


def heading_along(pts, i):
    """The heading of a polyline at its point i."""
    a, b = pts[i - 1], pts[i + 1]
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def lane_ramp(name, pts, i, width, length, height, zero_g=0.0, lane=3.5):
    """A one-way ramp on the right-hand lane of a two-way road at its point i: the other way
    passes beside it."""
    h = heading_along(pts, i)
    rx, rz = math.cos(math.radians(h)), -math.sin(math.radians(h))
    return Ramp(name, pts[i][0] + rx * lane, pts[i][1] + rz * lane, h, width, length, height, both_ways=False,
                zero_g=zero_g)


def canyon_layout():
    w = World("Canyon")
    # A winding road along a canyon floor, out and back in a loop.
    pts = []
    for i in range(0, 41):
        t = i / 40.0
        z = -600 + 1200 * t
        x = math.sin(t * math.pi * 3) * 120
        pts.append((x, z))
    w.roads.append(Road("CanyonRoad", pts, 14, "canyon", speed=70))
    w.zones = {"canyon": Box("canyon", 0, 0, 600, 1400)}
    w.bounds = Box("bounds", 0, 0, 700, 1500)
    w.spawn = (pts[1][0], 0.6, pts[1][1])
    w.spawn_heading = math.degrees(math.atan2(pts[2][0] - pts[1][0], pts[2][1] - pts[1][1]))
    w.squares = [Box("CanyonFlat", 0, 620, 200, 120)]
    # Kickers where the winding road runs straightest (where its bends change side), turned
    # along it, so the flight lands on the road and not in the cliffs.
    w.ramps = [Ramp("CanyonRamp", pts[13][0], pts[13][1], heading_along(pts, 13), 10, 18, 3.0),
               Ramp("CanyonKicker", pts[27][0], pts[27][1], heading_along(pts, 27), 10, 14, 2.2)]
    return w


def coast_layout():
    w = World("Coast")
    pts = []
    for i in range(0, 41):
        t = i / 40.0
        x = -700 + 1400 * t
        z = 45 + math.sin(t * math.pi * 2) * 35
        pts.append((x, z))
    w.roads.append(Road("CoastRoad", pts, 14, "coast", speed=70))
    w.zones = {"coast": Box("coast", 0, 0, 1600, 700)}
    w.bounds = Box("bounds", 0, 0, 1700, 800)
    w.water_level = -2.0
    w.sea_side = (0.0, -1.0)
    w.ramps = [Ramp("CoastRamp", pts[12][0], pts[12][1], heading_along(pts, 12), 10, 16, 2.8),
               lane_ramp("CoastCliffRamp", pts, 28, 7, 22, 4.0, zero_g=180)]
    w.spawn = (pts[1][0], 0.6, pts[1][1])
    w.spawn_heading = math.degrees(math.atan2(pts[2][0] - pts[1][0], pts[2][1] - pts[1][1]))
    w.squares = [Box("CoastTownSquare", 300, 140, 120, 80)]
    return w


def build_canyon():
    import landscape
    w = canyon_layout()
    objs, gpm = landscape.build_canyon(w)
    gpm["ownHour"] = 17.6
    return w, objs, gpm, {"hour": 17.6, "sunrise": 6.5, "sunset": 19.5, "sunColor": [1, 0.8, 0.6, 1]}


def build_coast():
    import landscape
    w = coast_layout()
    objs, gpm = landscape.build_coast(w)
    gpm["ownHour"] = 10.5
    return w, objs, gpm, {"hour": 10.5, "sunrise": 6.0, "sunset": 20.0}
