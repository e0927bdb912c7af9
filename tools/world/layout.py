"""The world layout: where the roads, zones, ramps, squares and the start are. The generator builds
the scene from it and hands it to the content plug-ins (tools/world/content_*.py) as `world`.
Metres; x east, z north, y up."""
import math


class Road:
    def __init__(self, name, points, width, zone, speed=50, lanes=2):
        self.name = name
        self.points = [tuple(float(c) for c in p) for p in points]  # (x, z) polyline
        self.width = float(width)
        self.zone = zone          # "city", "port", "airport", "offroad" or a connection name
        self.speed = speed        # km/h for traffic
        self.lanes = lanes        # lanes per direction

    def length(self):
        return sum(math.dist(a, b) for a, b in zip(self.points, self.points[1:]))


class Box:
    """An axis-aligned area on the ground: centre (x, z) and size (sx, sz)."""

    def __init__(self, name, x, z, sx, sz):
        self.name, self.x, self.z, self.sx, self.sz = name, float(x), float(z), float(sx), float(sz)

    def contains(self, x, z, margin=0.0):
        return abs(x - self.x) <= self.sx / 2 + margin and abs(z - self.z) <= self.sz / 2 + margin

    @property
    def min(self):
        return (self.x - self.sx / 2, self.z - self.sz / 2)

    @property
    def max(self):
        return (self.x + self.sx / 2, self.z + self.sz / 2)


class Ramp:
    """A jump. On a two-way street it is a kicker with a slope each way (`both_ways`), so a car
    from either side flies it and none meets a wall; `zero_g` is the length of the weightless
    corridor over its flight (0 for none), starting above the traffic."""

    def __init__(self, name, x, z, heading, width=8.0, length=14.0, height=2.6, both_ways=True, zero_g=0.0):
        self.name, self.x, self.z = name, float(x), float(z)
        self.heading = float(heading)  # degrees about y; 0 faces +z (the car drives up toward +z)
        self.width, self.length, self.height = width, length, height
        self.both_ways = both_ways
        self.zero_g = float(zero_g)

    def lip(self):
        """The (x, z) of the crest the car leaves from, driving up toward the heading."""
        h = math.radians(self.heading)
        return self.x + math.sin(h) * self.length / 2, self.z + math.cos(h) * self.length / 2


class World:
    def __init__(self, name):
        self.name = name
        self.roads = []           # [Road]
        self.zones = {}           # name -> Box  ("city", "port", "airport", "offroad")
        self.squares = []         # [Box] open paved squares for drifting
        self.ramps = []           # [Ramp]
        self.spawn = (0.0, 0.6, 0.0)
        self.spawn_heading = 0.0
        self.bounds = Box("bounds", 0, 0, 100, 100)   # the drivable world; outside it the car is carried back
        self.water_level = None   # y of the sea, where there is one
        self.sea_side = None      # (dx, dz): the way to the sea, where there is one
        self.blocks = []          # [Box] city blocks between the streets
        self.landmarks = {}       # name -> (x, z): "CarShop", "TuningShop", "RaceEntrance", ...
        self._height = None       # (x, z) -> y, for the hills

    def ground_height(self, x, z):
        """Height of the ground at (x, z); 0 on the flat parts."""
        return self._height(x, z) if self._height else 0.0

    def zone_at(self, x, z):
        for name, box in self.zones.items():
            if box.contains(x, z):
                return name
        return None

    def roads_in(self, zone):
        return [r for r in self.roads if r.zone == zone]
